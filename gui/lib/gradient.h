#pragma once

#include "gui/lib/color.h"
#include "gui/lib/shared_pointer.h"

#include <map>
#include <memory>

namespace VSTGUI
{

// Colour stops at positions 0..1; several stops may share a position. Shared by
// the views that draw it (weak_from_this finds the owners of a raw pointer).
class CGradient : public std::enable_shared_from_this<CGradient>
{
public:
    using ColorStopMap = std::multimap<double, CColor>;

    CGradient() = default;
    explicit CGradient(ColorStopMap stops)
        : stops(std::move(stops))
    {
    }

    static SharedPointer<CGradient> create(const ColorStopMap& stops);
    static SharedPointer<CGradient> create(double start1, double start2, const CColor& color1,
                                           const CColor& color2);

    void addColorStop(double start, const CColor& color) { stops.emplace(start, color); }
    const ColorStopMap& getColorStops() const { return stops; }
    // The colour at a position, interpolated between its neighbouring stops.
    CColor colorAt(double position) const;

    // What the stops have in common, which decides how a fill can draw them so that every
    // backend agrees.
    enum class Uniformity
    {
        Transparent,  // no stops, or none with any alpha: nothing to draw
        OneColor,     // one colour and alpha throughout: a solid fill
        OneAlpha,     // colours vary under one alpha (opaque ones included)
        VaryingAlpha, // the alpha itself varies
    };
    Uniformity getUniformity() const;

private:
    ColorStopMap stops;
};

} // namespace VSTGUI
