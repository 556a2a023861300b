/*
 * Builds shared gradients and reads them. colorAt blends the two stops around a position channel
 * by channel, and getUniformity sorts the stop list into the cases a fill is drawn by.
 */
#include "gui/lib/gradient.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

SharedPointer<CGradient> CGradient::create(const ColorStopMap& stops)
{
    return makeOwned<CGradient>(stops);
}

SharedPointer<CGradient> CGradient::create(double start1, double start2, const CColor& color1,
                                           const CColor& color2)
{
    // Both stops go into a map keyed by position, so a start1 above start2 is simply reordered.
    return create(ColorStopMap{{start1, color1}, {start2, color2}});
}

CColor CGradient::colorAt(double position) const
{
    if (stops.empty()) return kTransparentCColor;
    auto upper = stops.upper_bound(position);
    // A position below every stop takes the first stop's colour unblended.
    if (upper == stops.begin()) return upper->second;
    auto lower = std::prev(upper);
    // Past the last stop the last colour holds. Where stops share a position, lower is the last
    // one inserted there, so the colour steps hard at that position.
    if (upper == stops.end() || upper->first <= lower->first) return lower->second;
    // Example: with stops at 0 black and 1 white, a position of 0.25 gives t = 0.25, so each
    // colour channel rounds 0 + 255 * 0.25 = 63.75 to 64.
    const double t = (position - lower->first) / (upper->first - lower->first);
    auto mix = [t](uint8_t a, uint8_t b)
    { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    const CColor& a = lower->second;
    const CColor& b = upper->second;
    return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha)};
}

CGradient::Uniformity CGradient::getUniformity() const
{
    auto all = [this](auto predicate)
    {
        return std::all_of(stops.begin(), stops.end(),
                           [&](const auto& stop) { return predicate(stop.second); });
    };
    // An empty map passes every test, so it ends here as Transparent before the first stop is
    // read.
    if (all([](const CColor& color) { return color.alpha == 0; })) return Uniformity::Transparent;
    const CColor& first = stops.begin()->second;
    if (all([&](const CColor& color) { return color == first; })) return Uniformity::OneColor;
    if (all([&](const CColor& color) { return color.alpha == first.alpha; }))
        return Uniformity::OneAlpha;
    return Uniformity::VaryingAlpha;
}

} // namespace VSTGUI
