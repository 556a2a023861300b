/*
 * Keeps the state that backends read, with a save/restore stack; the clip is held in device
 * pixels. Linear gradients are routed by uniformity: nothing, one solid fill, pixel-deep solid
 * bands through a narrowed clip, or the backend's own gradient.
 */
#include "gui/lib/draw_context.h"

#include "gui/lib/gradient.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

CDrawContext::CDrawContext(const CRect& deviceBounds, double scaleFactor)
    : deviceBounds(deviceBounds)
{
    state.transform.scale(scaleFactor, scaleFactor);
    state.deviceClip = deviceBounds;
}

CDrawContext::Transform::Transform(CDrawContext& context, const CGraphicsTransform& transform)
    : context(context)
{
    // The whole state is pushed, so the destructor's restore also undoes colour, font or clip
    // changes made inside the scope; any saves inside it must be balanced first.
    context.stack.push_back(context.state);
    context.state.transform = context.state.transform * transform;
}

CDrawContext::Transform::~Transform()
{
    context.restoreGlobalState();
}

void CDrawContext::setClipRect(const CRect& clip)
{
    // Stored in device pixels and cut to the device bounds, so a later transform change leaves the
    // clip where it was on screen.
    state.deviceClip = state.transform.transform(clip);
    state.deviceClip.bound(deviceBounds);
}

CRect CDrawContext::getClipRect() const
{
    return state.transform.inverse().transform(state.deviceClip);
}

void CDrawContext::resetClipRect()
{
    state.deviceClip = deviceBounds;
}

double CDrawContext::getScaleFactor() const
{
    // Square root of the determinant's magnitude: a scale of 2 gives a determinant of 4 and a
    // result of 2, and a pure rotation gives 1.
    return std::sqrt(std::abs(state.transform.m11 * state.transform.m22 -
                              state.transform.m12 * state.transform.m21));
}

void CDrawContext::saveGlobalState()
{
    stack.push_back(state);
}

void CDrawContext::restoreGlobalState()
{
    // An unbalanced restore is ignored and keeps the current state.
    if (stack.empty()) return;
    state = stack.back();
    stack.pop_back();
}

void CDrawContext::fillLinearGradient(const CRect& rect, const CGradient& gradient,
                                      const CPoint& start, const CPoint& end, CCoord radius)
{
    switch (gradient.getUniformity())
    {
    case CGradient::Uniformity::Transparent:
        return;
    case CGradient::Uniformity::OneColor:
        // The first stop's colour stands for the whole gradient.
        fillSolid(rect, radius, gradient.getColorStops().begin()->second);
        return;
    case CGradient::Uniformity::VaryingAlpha:
        // When the line is not axis-aligned on the device, the gradient is drawn as such.
        if (fillInBands(rect, gradient, start, end, radius)) return;
        break;
    case CGradient::Uniformity::OneAlpha:
        break;
    }
    drawLinearGradient(rect, gradient, start, end, radius);
}

void CDrawContext::fillSolid(const CRect& rect, CCoord radius, const CColor& color)
{
    // The colour is swapped in only for this fill, since drawRoundRect takes its colour from the
    // state.
    const CColor saved = state.fillColor;
    state.fillColor = color;
    drawRoundRect(rect, radius, kDrawFilled);
    state.fillColor = saved;
}

bool CDrawContext::fillInBands(const CRect& rect, const CGradient& gradient, const CPoint& start,
                               const CPoint& end, CCoord radius)
{
    const CGraphicsTransform& t = state.transform;
    // A rotation or skew stops device rows from lining up with the gradient.
    if (t.m12 != 0. || t.m21 != 0.) return false;
    const CPoint from = t.transform(start);
    const CPoint to = t.transform(end);
    // An angle of 90 degrees leaves the line off vertical by rounding alone.
    constexpr double kStraight = 1e-9;
    const bool vertical = std::abs(to.x - from.x) <= kStraight * std::abs(to.y - from.y);
    const bool horizontal = std::abs(to.y - from.y) <= kStraight * std::abs(to.x - from.x);
    // Both are true when start and end meet on the device, and both are false when the line is
    // oblique; in either case bands do not apply.
    if (vertical == horizontal) return false;
    const double origin = vertical ? from.y : from.x;
    const double length = vertical ? to.y - from.y : to.x - from.x;

    const CRect clip = state.deviceClip;
    CRect area = t.transform(rect);
    area.bound(clip);
    // Nothing is visible, yet this counts as handled, so no fallback draw follows.
    if (area.isEmpty()) return true;
    const int first = static_cast<int>(std::floor(vertical ? area.top : area.left));
    const int last = static_cast<int>(std::ceil(vertical ? area.bottom : area.right));
    // Samples at pixel centres: with origin 10 and length 4, pixel 10 maps to 0.125 and pixel 13
    // to 0.875.
    auto colorOf = [&](int pixel) { return gradient.colorAt((pixel + 0.5 - origin) / length); };
    // Neighbouring pixels of one colour make one band, so a gradient that turns over a
    // pixel or two costs a few fills.
    int bandStart = first;
    CColor color = colorOf(first);
    for (int pixel = first + 1; pixel <= last; ++pixel)
    {
        // The pass at last has no pixel of its own and only flushes the open band; area 10.3 to
        // 13.7 gives pixels 10 to 13 and a final band ending at 14.
        const CColor next = pixel < last ? colorOf(pixel) : color;
        if (pixel < last && next == color) continue;
        CRect band = clip;
        if (vertical)
        {
            band.top = std::max(band.top, static_cast<double>(bandStart));
            band.bottom = std::min(band.bottom, static_cast<double>(pixel));
        }
        else
        {
            band.left = std::max(band.left, static_cast<double>(bandStart));
            band.right = std::min(band.right, static_cast<double>(pixel));
        }
        state.deviceClip = band;
        // Each band refills the whole rounded rect, and the narrowed clip keeps only its strip;
        // fully transparent strips are skipped.
        if (!band.isEmpty() && color.alpha > 0) fillSolid(rect, radius, color);
        bandStart = pixel;
        color = next;
    }
    // The caller's clip is restored whatever the bands set.
    state.deviceClip = clip;
    return true;
}

} // namespace VSTGUI
