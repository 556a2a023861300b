#pragma once

#include "gui/lib/rect.h"

namespace VSTGUI
{

// Affine map: x' = m11 * x + m12 * y + dx, y' = m21 * x + m22 * y + dy.
struct CGraphicsTransform
{
    double m11 = 1.;
    double m12 = 0.;
    double m21 = 0.;
    double m22 = 1.;
    double dx = 0.;
    double dy = 0.;

    constexpr CGraphicsTransform() = default;
    constexpr CGraphicsTransform(double a11, double a12, double a21, double a22, double tx,
                                 double ty)
        : m11(a11)
        , m12(a12)
        , m21(a21)
        , m22(a22)
        , dx(tx)
        , dy(ty)
    {
    }

    constexpr bool isInvariant() const { return *this == CGraphicsTransform(); }
    // The builders apply their step after the existing map.
    constexpr CGraphicsTransform& translate(double tx, double ty)
    {
        dx += tx;
        dy += ty;
        return *this;
    }
    constexpr CGraphicsTransform& translate(const CPoint& p) { return translate(p.x, p.y); }
    constexpr CGraphicsTransform& scale(double sx, double sy)
    {
        *this = CGraphicsTransform(sx, 0., 0., sy, 0., 0.) * *this;
        return *this;
    }

    // (a * b) maps a point through b first, then a.
    constexpr CGraphicsTransform operator*(const CGraphicsTransform& b) const
    {
        return {m11 * b.m11 + m12 * b.m21,    m11 * b.m12 + m12 * b.m22,
                m21 * b.m11 + m22 * b.m21,    m21 * b.m12 + m22 * b.m22,
                m11 * b.dx + m12 * b.dy + dx, m21 * b.dx + m22 * b.dy + dy};
    }

    constexpr CPoint transform(const CPoint& p) const
    {
        return {m11 * p.x + m12 * p.y + dx, m21 * p.x + m22 * p.y + dy};
    }
    // Bounding box of the mapped corners.
    constexpr CRect transform(const CRect& r) const
    {
        const CPoint a = transform(r.getTopLeft());
        const CPoint b = transform(r.getBottomRight());
        const CPoint c = transform(r.getTopRight());
        const CPoint d = transform(r.getBottomLeft());
        return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
                std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
    }
    // A singular map inverts to the identity.
    constexpr CGraphicsTransform inverse() const
    {
        const double det = m11 * m22 - m12 * m21;
        if (det == 0.) return {};
        const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
        return {i11, i12, i21, i22, -(i11 * dx + i12 * dy), -(i21 * dx + i22 * dy)};
    }
    constexpr bool operator==(const CGraphicsTransform&) const = default;
};

} // namespace VSTGUI
