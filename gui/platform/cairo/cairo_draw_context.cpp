/*
 * Draws primitives, bitmaps and text through one Cairo context that is created over a target
 * surface. Each primitive opens a Scope, which saves the Cairo state, clips to the base class's
 * device clip in device pixels, loads the current transform and antialiasing setting, and restores
 * everything when it ends, so no state leaks from one call into the next. Path helpers build
 * rounded rectangles and elliptic arcs, and finishPath fills and/or strokes them with the base
 * class's colors, global alpha and line width. Bitmaps are mapped into device pixels and drawn
 * from a cached resampled copy unless the transform rotates or shears.
 */
#include "gui/platform/cairo/cairo_draw_context.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/gradient.h"
#include "gui/platform/cairo/cairo_bitmap.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace VSTGUI
{
namespace
{

constexpr double kPi = std::numbers::pi;
constexpr const char* kFallbackFamily = "Arial";

void roundRectPath(cairo_t* cr, const CRect& r, CCoord radius)
{
    // The radius is limited to half the shorter side. A 40x20 rect with radius 15 uses 10, and a
    // radius of 0 or less draws a plain rectangle.
    radius = std::clamp(radius, 0., std::min(r.getWidth(), r.getHeight()) / 2.);
    if (radius <= 0.)
    {
        cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
        return;
    }
    cairo_new_sub_path(cr);
    // Cairo's y axis points down, so the arcs go clockwise: top right, bottom right, bottom left,
    // top left.
    cairo_arc(cr, r.right - radius, r.top + radius, radius, -kPi / 2., 0.);
    cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0., kPi / 2.);
    cairo_arc(cr, r.left + radius, r.bottom - radius, radius, kPi / 2., kPi);
    cairo_arc(cr, r.left + radius, r.top + radius, radius, kPi, 3. * kPi / 2.);
    cairo_close_path(cr);
}

// Path of an elliptic arc; the scale is undone before stroking so lines keep their width.
void ellipseArcPath(cairo_t* cr, const CRect& r, double fromRadians, double toRadians)
{
    const CPoint c = r.getCenter();
    // An empty rect adds nothing, and it is checked before the matrix is changed, so there is
    // nothing to restore.
    if (r.getWidth() <= 0. || r.getHeight() <= 0.) return;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, r.getWidth() / 2., r.getHeight() / 2.);
    cairo_new_sub_path(cr);
    // A unit circle under a scale of half the width and half the height traces the ellipse that
    // fills the rect.
    cairo_arc(cr, 0., 0., 1., fromRadians, toRadians);
    cairo_set_matrix(cr, &saved);
}

} // namespace

// Applies the base state's clip, map and antialiasing for one primitive.
class CairoDrawContext::Scope
{
public:
    explicit Scope(CairoDrawContext& owner)
        : cr(owner.cr)
    {
        cairo_save(cr);
        const CRect& clip = owner.getDeviceClipRect();
        // The clip is applied under the identity matrix because the device clip rect is already in
        // device pixels.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, clip.left, clip.top, clip.getWidth(), clip.getHeight());
        cairo_clip(cr);
        const CGraphicsTransform& t = owner.getCurrentTransform();
        cairo_matrix_t m;
        // Cairo takes the values in the order xx, yx, xy, yy, so m21 is passed as the y-from-x
        // term and m12 as the x-from-y term.
        cairo_matrix_init(&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
        cairo_set_matrix(cr, &m);
        cairo_set_tolerance(cr, 0.5);
        cairo_set_antialias(cr, owner.getDrawAntialiased() ? CAIRO_ANTIALIAS_DEFAULT
                                                           : CAIRO_ANTIALIAS_NONE);
        // Primitives check this and skip all work when nothing can be seen.
        empty = clip.isEmpty();
    }
    // Restoring here throws away the clip, matrix and path that the primitive set.
    ~Scope() { cairo_restore(cr); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    bool isEmpty() const { return empty; }

private:
    cairo_t* cr;
    bool empty = false;
};

CairoDrawContext::CairoDrawContext(cairo_surface_t* surface, const CRect& pixelBounds,
                                   double scaleFactor)
    : CDrawContext(pixelBounds, scaleFactor)
    , cr(cairo_create(surface))
{
}

CairoDrawContext::~CairoDrawContext()
{
    cairo_destroy(cr);
}

namespace
{

void setColor(cairo_t* cr, const CColor& color, float alpha)
{
    // The global alpha multiplies the color's own alpha.
    cairo_set_source_rgba(cr, color.normRed(), color.normGreen(), color.normBlue(),
                          color.normAlpha() * alpha);
}

cairo_line_cap_t toCairo(CLineCap cap)
{
    switch (cap)
    {
    case CLineCap::Round:
        return CAIRO_LINE_CAP_ROUND;
    case CLineCap::Square:
        return CAIRO_LINE_CAP_SQUARE;
    default:
        // Any cap other than round or square is drawn as butt.
        return CAIRO_LINE_CAP_BUTT;
    }
}

} // namespace

void CairoDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    Scope scope(*this);
    if (scope.isEmpty()) return;
    cairo_move_to(cr, start.x, start.y);
    cairo_line_to(cr, end.x, end.y);
    setColor(cr, getFrameColor(), getGlobalAlpha());
    cairo_set_line_width(cr, getLineWidth());
    cairo_set_line_cap(cr, toCairo(getLineCap()));
    cairo_stroke(cr);
}

namespace
{

void finishPath(cairo_t* cr, CDrawStyle style, const CColor& fill, const CColor& frame, float alpha,
                CCoord lineWidth)
{
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
    {
        setColor(cr, fill, alpha);
        // fill_preserve keeps the path so that it can be stroked afterwards.
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
    {
        setColor(cr, frame, alpha);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    }
}

} // namespace

void CairoDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    Scope scope(*this);
    if (scope.isEmpty()) return;
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    finishPath(cr, style, getFillColor(), getFrameColor(), getGlobalAlpha(), getLineWidth());
}

void CairoDrawContext::drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style)
{
    Scope scope(*this);
    if (scope.isEmpty()) return;
    roundRectPath(cr, rect, radius);
    finishPath(cr, style, getFillColor(), getFrameColor(), getGlobalAlpha(), getLineWidth());
}

void CairoDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    Scope scope(*this);
    if (scope.isEmpty()) return;
    ellipseArcPath(cr, rect, 0., 2. * kPi);
    cairo_close_path(cr);
    finishPath(cr, style, getFillColor(), getFrameColor(), getGlobalAlpha(), getLineWidth());
}

void CairoDrawContext::drawArc(const CRect& rect, double startAngle, double endAngle,
                               CDrawStyle style)
{
    Scope scope(*this);
    if (scope.isEmpty()) return;
    // Filled arcs are pie slices.
    if (style != kDrawStroked)
    {
        const CPoint c = rect.getCenter();
        cairo_move_to(cr, c.x, c.y);
    }
    // Angles arrive in degrees, so 90 becomes π/2 radians.
    ellipseArcPath(cr, rect, startAngle * kPi / 180., endAngle * kPi / 180.);
    if (style != kDrawStroked) cairo_close_path(cr);
    cairo_set_line_cap(cr, toCairo(getLineCap()));
    finishPath(cr, style, getFillColor(), getFrameColor(), getGlobalAlpha(), getLineWidth());
}

void CairoDrawContext::drawLinearGradient(const CRect& rect, const CGradient& gradient,
                                          const CPoint& start, const CPoint& end, CCoord radius)
{
    Scope scope(*this);
    if (scope.isEmpty()) return;
    // The gradient fills the rounded rect, and a radius of 0 gives a plain rectangle.
    roundRectPath(cr, rect, radius);
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (const auto& [position, color] : gradient.getColorStops())
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(position, 0., 1.), color.normRed(),
                                          color.normGreen(), color.normBlue(),
                                          color.normAlpha() * getGlobalAlpha());
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

void CairoDrawContext::drawBitmap(const CBitmap& bitmap, const CRect& dest, const CPoint& offset,
                                  float alpha)
{
    auto platformBitmap = bitmap.getBestPlatformBitmapForScaleFactor(getScaleFactor());
    auto* image = dynamic_cast<CairoBitmap*>(platformBitmap.get());
    // Anything other than a Cairo bitmap is skipped without drawing.
    if (!image) return;
    Scope scope(*this);
    if (scope.isEmpty()) return;
    const CGraphicsTransform& t = getCurrentTransform();
    const float opacity = alpha * getGlobalAlpha();
    if (t.m12 != 0. || t.m21 != 0.)
    {
        // Rotated or sheared: resample on the fly.
        cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
        cairo_clip(cr);
        const double scale = image->getScaleFactor();
        cairo_translate(cr, dest.left - offset.x, dest.top - offset.y);
        cairo_scale(cr, 1. / scale, 1. / scale);
        cairo_set_source_surface(cr, image->getSurface(), 0., 0.);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, opacity);
        return;
    }
    // One bitmap pixel covers 1 / scale view units, so a 2x bitmap lands at its
    // view size with twice the detail. The resampled copy is drawn 1:1 at a
    // whole-pixel origin, which keeps every draw after the first a plain copy.
    const double sx = t.m11 / image->getScaleFactor();
    const double sy = t.m22 / image->getScaleFactor();
    cairo_surface_t* source =
        (sx == 1. && sy == 1.) ? image->getSurface() : image->getScaledSurface(sx, sy);
    const CRect device = t.transform(dest);
    cairo_identity_matrix(cr);
    // The destination and the source origin are rounded to whole device pixels, so the 1:1 copy is
    // not blurred by fractional offsets.
    const double left = std::round(device.left);
    const double top = std::round(device.top);
    cairo_rectangle(cr, left, top, std::round(device.right) - left,
                    std::round(device.bottom) - top);
    cairo_clip(cr);
    const CPoint origin = t.transform(CPoint(dest.left - offset.x, dest.top - offset.y));
    cairo_set_source_surface(cr, source, std::round(origin.x), std::round(origin.y));
    // FAST is enough here because the source is already at device resolution.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    if (opacity >= 1.f)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, opacity);
}

namespace
{

void selectFont(cairo_t* cr, const CFontDesc& font)
{
    // A font with an empty name uses the fallback family, and a size of 0 or less uses 12.
    const std::string& family =
        font.getName().empty() ? std::string(kFallbackFamily) : font.getName();
    cairo_select_font_face(
        cr, family.c_str(),
        (font.getStyle() & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        (font.getStyle() & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.getSize() > 0. ? font.getSize() : 12.);
}

} // namespace

void CairoDrawContext::drawString(std::string_view text, const CRect& rect, CHoriTxtAlign align)
{
    if (text.empty()) return;
    Scope scope(*this);
    if (scope.isEmpty()) return;
    const CFontDesc& font = *getFont();
    selectFont(cr, font);
    const std::string utf8(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    cairo_font_extents_t metrics;
    cairo_font_extents(cr, &metrics);
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - extents.x_advance) / 2.;
    else if (align == kRightText)
        x = rect.right - extents.x_advance;
    // The line box of ascent plus descent is centred vertically. With height 20, ascent 10 and
    // descent 3, the baseline is top + 13.5.
    const double baseline = rect.top + (rect.getHeight() + metrics.ascent - metrics.descent) / 2.;
    // Text is clipped to its rect as well as to the device clip.
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(cr);
    setColor(cr, getFontColor(), getGlobalAlpha());
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, utf8.c_str());
    // Line thickness grows with the font size, 1/14 of it and at least 1. At size 28 it is 2, and
    // the underline sits 3 below the baseline.
    const double thickness = std::max(1., font.getSize() / 14.);
    cairo_set_line_width(cr, thickness);
    if (font.getStyle() & kUnderlineFace)
    {
        cairo_move_to(cr, x, baseline + thickness * 1.5);
        cairo_line_to(cr, x + extents.x_advance, baseline + thickness * 1.5);
        cairo_stroke(cr);
    }
    if (font.getStyle() & kStrikethroughFace)
    {
        // Strikethrough sits a third of the ascent above the baseline.
        const double y = baseline - metrics.ascent / 3.;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + extents.x_advance, y);
        cairo_stroke(cr);
    }
}

CCoord CairoDrawContext::getStringWidth(std::string_view text)
{
    if (text.empty()) return 0.;
    // Measuring uses save and restore instead of Scope, so no clip is applied and an empty clip
    // still gives a width. The current transform is loaded so that the width is measured under the
    // same mapping as drawString.
    cairo_save(cr);
    const CGraphicsTransform& t = getCurrentTransform();
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    cairo_set_matrix(cr, &m);
    selectFont(cr, *getFont());
    const std::string utf8(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    cairo_restore(cr);
    return extents.x_advance;
}

} // namespace VSTGUI
