/*
 * A plain 2D point in view units, also used as an offset or a size. The mutating helpers change it
 * in place and return it for chaining.
 */
#pragma once

namespace VSTGUI
{

// View units: one unit is one pixel at zoom 1.
using CCoord = double;

struct CPoint
{
    CCoord x = 0.;
    CCoord y = 0.;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord px, CCoord py)
        : x(px)
        , y(py)
    {
    }

    constexpr CPoint& offset(CCoord dx, CCoord dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
    constexpr CPoint& offset(const CPoint& p) { return offset(p.x, p.y); }
    // Moves by the negation of p, which undoes offset(p).
    constexpr CPoint& offsetInverse(const CPoint& p) { return offset(-p.x, -p.y); }

    constexpr CPoint operator+(const CPoint& p) const { return {x + p.x, y + p.y}; }
    constexpr CPoint operator-(const CPoint& p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint& operator+=(const CPoint& p) { return offset(p); }
    constexpr CPoint& operator-=(const CPoint& p) { return offsetInverse(p); }
    constexpr bool operator==(const CPoint&) const = default;
};

} // namespace VSTGUI
