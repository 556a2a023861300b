/*
 * An axis-aligned rectangle kept as four edges, with helpers to size, move, shrink, test and
 * combine it. The mutators work in place and return the rectangle for chaining. Width and height
 * are differences of edges, so they go negative when the edges cross, which normalize undoes.
 */
#pragma once

#include "gui/lib/point.h"

#include <algorithm>

namespace VSTGUI
{

// Edges, not origin and size: right and bottom lie just outside the area.
struct CRect
{
    CCoord left = 0.;
    CCoord top = 0.;
    CCoord right = 0.;
    CCoord bottom = 0.;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }
    // Here size is a width and height added to origin, so negative components give crossed edges.
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x)
        , top(origin.y)
        , right(origin.x + size.x)
        , bottom(origin.y + size.y)
    {
    }

    constexpr CCoord getWidth() const { return right - left; }
    constexpr CCoord getHeight() const { return bottom - top; }
    // Keeps left fixed and moves right; setHeight likewise keeps top fixed.
    constexpr CRect& setWidth(CCoord w)
    {
        right = left + w;
        return *this;
    }
    constexpr CRect& setHeight(CCoord h)
    {
        bottom = top + h;
        return *this;
    }
    constexpr CPoint getTopLeft() const { return {left, top}; }
    constexpr CPoint getTopRight() const { return {right, top}; }
    constexpr CPoint getBottomLeft() const { return {left, bottom}; }
    constexpr CPoint getBottomRight() const { return {right, bottom}; }
    constexpr CPoint getSize() const { return {getWidth(), getHeight()}; }
    constexpr CPoint getCenter() const { return {left + getWidth() / 2., top + getHeight() / 2.}; }
    constexpr CRect& setTopLeft(const CPoint& p)
    {
        left = p.x;
        top = p.y;
        return *this;
    }
    constexpr CRect& setSize(const CPoint& size)
    {
        setWidth(size.x);
        return setHeight(size.y);
    }

    constexpr CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    constexpr CRect& offset(const CPoint& p) { return offset(p.x, p.y); }
    constexpr CRect& offsetInverse(const CPoint& p) { return offset(-p.x, -p.y); }
    // Shifts by the difference to p, so the size is kept.
    constexpr CRect& moveTo(const CPoint& p) { return offset(p.x - left, p.y - top); }
    constexpr CRect& moveTo(CCoord x, CCoord y) { return moveTo(CPoint(x, y)); }
    // Moves the rectangle so that its top left corner is at the origin.
    constexpr CRect& originize() { return offset(-left, -top); }

    // Positive values shrink the rectangle from both sides, so the width drops by 2 * dx. A value
    // above half the width crosses the edges.
    constexpr CRect& inset(CCoord dx, CCoord dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    constexpr CRect& inset(const CPoint& p) { return inset(p.x, p.y); }
    constexpr CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }

    // Zero-width and zero-height rectangles count as empty, as do crossed ones.
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool pointInside(const CPoint& p) const
    {
        // The test is half-open: a point on right or bottom lies outside, matching the edge rule.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool rectOverlap(const CRect& r) const
    {
        // The comparisons are strict, so rectangles that only share an edge do not overlap.
        return right > r.left && left < r.right && bottom > r.top && top < r.bottom;
    }
    // Intersection; an empty result keeps left <= right and top <= bottom.
    constexpr CRect& bound(const CRect& r)
    {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        // Example: (0,0,10,10) bound to (20,0,30,10) sets left to 20, then right to max(20, 10) =
        // 20, giving a zero-width rectangle at x = 20.
        right = std::max(left, std::min(right, r.right));
        bottom = std::max(top, std::min(bottom, r.bottom));
        return *this;
    }
    // Union; an empty operand does not stretch the other towards the origin.
    constexpr CRect& unite(const CRect& r)
    {
        if (r.isEmpty()) return *this;
        // An empty receiver takes r whole instead of keeping its own edges.
        if (isEmpty()) return *this = r;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }
    constexpr CRect& normalize()
    {
        // Swaps crossed edges back, so left 10 and right 2 become 2 and 10.
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        return *this;
    }
    // Grows the rectangle outwards to whole units.
    CRect& makeIntegral();

    constexpr bool operator==(const CRect&) const = default;
};

} // namespace VSTGUI
