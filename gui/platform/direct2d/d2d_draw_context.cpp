/*
 * Draws through Direct2D and DirectWrite into a shared D2DTarget. Each primitive opens a Scope,
 * which begins a pass on the target, pushes the device clip and sets the current transform and
 * antialiasing; the Scope's destructor pops the clip. Shapes become factory geometries that finish
 * fills and strokes with brushes from the target, bitmaps are uploaded per target by D2DBitmap,
 * and text is laid out with font families resolved once per name. A missing factory, an empty clip
 * or a failed pass turns a call into a no-op.
 */
#include "gui/platform/direct2d/d2d_draw_context.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/gradient.h"
#include "gui/platform/direct2d/d2d_bitmap.h"
#include "gui/platform/direct2d/d2d_target.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <numbers>
#include <vector>

namespace VSTGUI
{
namespace
{

constexpr double kPi = std::numbers::pi;
// Tried in order when a family is not installed: the faces that stand in for Arial where
// it is missing (wine, for one), then any family at all, since DirectWrite lays out
// nothing in a family it cannot find.
constexpr const wchar_t* kFallbackFamilies[] = {L"Arial", L"Liberation Sans", L"DejaVu Sans",
                                                L"Segoe UI"};

// The global alpha scales only the colour's alpha; red, green and blue are passed through
// straight.
D2D1_COLOR_F toD2D(const CColor& color, float alpha)
{
    return D2D1::ColorF(color.normRed(), color.normGreen(), color.normBlue(),
                        color.normAlpha() * alpha);
}

// Direct2D maps row vectors, so the 2x2 part goes in transposed: m21 fills _12 and m12 fills _21,
// while dx and dy become the translation row.
D2D1_MATRIX_3X2_F toD2D(const CGraphicsTransform& t)
{
    return D2D1::Matrix3x2F(static_cast<FLOAT>(t.m11), static_cast<FLOAT>(t.m21),
                            static_cast<FLOAT>(t.m12), static_cast<FLOAT>(t.m22),
                            static_cast<FLOAT>(t.dx), static_cast<FLOAT>(t.dy));
}

D2D1_RECT_F toD2D(const CRect& r)
{
    return D2D1::RectF(static_cast<FLOAT>(r.left), static_cast<FLOAT>(r.top),
                       static_cast<FLOAT>(r.right), static_cast<FLOAT>(r.bottom));
}

D2D1_POINT_2F toD2D(const CPoint& p)
{
    return D2D1::Point2F(static_cast<FLOAT>(p.x), static_cast<FLOAT>(p.y));
}

std::wstring widen(std::string_view text)
{
    if (text.empty()) return {};
    // The first call only measures the UTF-16 length and the second fills the buffer; invalid
    // input that measures 0 gives an empty string.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            length);
    return wide;
}

bool hasFamily(IDWriteFontCollection* fonts, const std::wstring& family)
{
    UINT32 index = 0;
    BOOL exists = FALSE;
    // A failed lookup counts as not installed, just like a missing family.
    return SUCCEEDED(fonts->FindFamilyName(family.c_str(), &index, &exists)) && exists;
}

std::wstring installedFamily(IDWriteFactory* dwrite, const std::string& name)
{
    // Resolutions are cached for the process, keyed by the requested name, so the first answer for
    // a name is reused.
    static std::map<std::string, std::wstring> resolved;
    if (auto found = resolved.find(name); found != resolved.end()) return found->second;
    // An empty name asks for the first fallback family.
    std::wstring family = name.empty() ? std::wstring(kFallbackFamilies[0]) : widen(name);
    ComPtr<IDWriteFontCollection> fonts;
    // If the system collection cannot be fetched, the requested family is kept as it is.
    if (SUCCEEDED(dwrite->GetSystemFontCollection(fonts.GetAddressOf(), FALSE)) &&
        !hasFamily(fonts.Get(), family))
    {
        auto fallback = std::find_if(std::begin(kFallbackFamilies), std::end(kFallbackFamilies),
                                     [&](const wchar_t* candidate)
                                     { return hasFamily(fonts.Get(), candidate); });
        // For example, a missing family with Arial absent but Liberation Sans present resolves to
        // Liberation Sans.
        if (fallback != std::end(kFallbackFamilies))
            family = *fallback;
        else if (fonts->GetFontFamilyCount() > 0)
        {
            ComPtr<IDWriteFontFamily> first;
            ComPtr<IDWriteLocalizedStrings> names;
            UINT32 length = 0;
            if (SUCCEEDED(fonts->GetFontFamily(0, first.GetAddressOf())) &&
                SUCCEEDED(first->GetFamilyNames(names.GetAddressOf())) &&
                SUCCEEDED(names->GetStringLength(0, &length)))
            {
                // GetStringLength excludes the terminator, hence the +1; assigning through c_str
                // drops the trailing NUL.
                std::wstring text(length + 1, L'\0');
                if (SUCCEEDED(names->GetString(0, text.data(), length + 1))) family = text.c_str();
            }
        }
    }
    resolved.emplace(name, family);
    return family;
}

// Null when the factory is missing or creation fails; finish ignores a null geometry.
ComPtr<ID2D1RectangleGeometry> rectGeometry(const CRect& r)
{
    ComPtr<ID2D1RectangleGeometry> geometry;
    if (auto* factory = getD2DResources().d2d.Get())
        factory->CreateRectangleGeometry(toD2D(r), geometry.GetAddressOf());
    return geometry;
}

ComPtr<ID2D1Geometry> roundRectGeometry(const CRect& r, CCoord radius)
{
    // The radius is held within half the shorter side: a 40 by 20 rectangle with radius 15 gets
    // 10, and a negative radius becomes 0 and yields a plain rectangle.
    radius = std::clamp(radius, 0., std::min(r.getWidth(), r.getHeight()) / 2.);
    ComPtr<ID2D1Geometry> geometry;
    auto* factory = getD2DResources().d2d.Get();
    if (!factory) return geometry;
    if (radius <= 0.)
    {
        ComPtr<ID2D1RectangleGeometry> rect;
        factory->CreateRectangleGeometry(toD2D(r), rect.GetAddressOf());
        geometry = rect;
        return geometry;
    }
    ComPtr<ID2D1RoundedRectangleGeometry> rounded;
    factory->CreateRoundedRectangleGeometry(
        D2D1::RoundedRect(toD2D(r), static_cast<FLOAT>(radius), static_cast<FLOAT>(radius)),
        rounded.GetAddressOf());
    geometry = rounded;
    return geometry;
}

} // namespace

// Applies the base state's clip, map and antialiasing for one primitive.
class D2DDrawContext::Scope
{
public:
    explicit Scope(D2DDrawContext& owner)
    {
        const CRect& clip = owner.getDeviceClipRect();
        // With an empty clip, rt stays null, so the primitive draws nothing and the destructor
        // pops nothing.
        if (clip.isEmpty()) return;
        rt = owner.target->begin();
        if (!rt) return;
        // The clip is pushed under the identity transform because it is in device pixels; only
        // then is the view transform set for the primitive.
        rt->SetTransform(D2D1::Matrix3x2F::Identity());
        rt->PushAxisAlignedClip(toD2D(clip), D2D1_ANTIALIAS_MODE_ALIASED);
        rt->SetTransform(toD2D(owner.getCurrentTransform()));
        rt->SetAntialiasMode(owner.getDrawAntialiased() ? D2D1_ANTIALIAS_MODE_PER_PRIMITIVE
                                                        : D2D1_ANTIALIAS_MODE_ALIASED);
    }
    ~Scope()
    {
        // Pops only when the constructor pushed, and leaves the target with the identity transform
        // for whatever draws next.
        if (!rt) return;
        rt->SetTransform(D2D1::Matrix3x2F::Identity());
        rt->PopAxisAlignedClip();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    ID2D1RenderTarget* get() const { return rt; }

private:
    ID2D1RenderTarget* rt = nullptr;
};

D2DDrawContext::D2DDrawContext(std::shared_ptr<D2DTarget> target, const CRect& pixelBounds,
                               double scaleFactor)
    : CDrawContext(pixelBounds, scaleFactor)
    , target(std::move(target))
{
}

D2DDrawContext::~D2DDrawContext() = default;

void D2DDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    Scope scope(*this);
    auto* rt = scope.get();
    if (!rt) return;
    rt->DrawLine(toD2D(start), toD2D(end), target->brush(toD2D(getFrameColor(), getGlobalAlpha())),
                 static_cast<FLOAT>(getLineWidth()), getD2DResources().strokeStyle(getLineCap()));
}

void D2DDrawContext::finish(ID2D1Geometry* geometry, CDrawStyle style)
{
    if (!geometry) return;
    Scope scope(*this);
    auto* rt = scope.get();
    if (!rt) return;
    // Filling comes before stroking so the outline lies on top; any other style value draws
    // nothing.
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
        rt->FillGeometry(geometry, target->brush(toD2D(getFillColor(), getGlobalAlpha())));
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
        rt->DrawGeometry(geometry, target->brush(toD2D(getFrameColor(), getGlobalAlpha())),
                         static_cast<FLOAT>(getLineWidth()),
                         getD2DResources().strokeStyle(getLineCap()));
}

void D2DDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    // The temporary ComPtr lives until the end of the full expression, so the geometry stays valid
    // throughout finish.
    finish(rectGeometry(rect).Get(), style);
}

void D2DDrawContext::drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style)
{
    finish(roundRectGeometry(rect, radius).Get(), style);
}

void D2DDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    auto* factory = getD2DResources().d2d.Get();
    // Rectangles with no width or height are skipped.
    if (!factory || rect.getWidth() <= 0. || rect.getHeight() <= 0.) return;
    ComPtr<ID2D1EllipseGeometry> ellipse;
    factory->CreateEllipseGeometry(D2D1::Ellipse(toD2D(rect.getCenter()),
                                                 static_cast<FLOAT>(rect.getWidth() / 2.),
                                                 static_cast<FLOAT>(rect.getHeight() / 2.)),
                                   ellipse.GetAddressOf());
    finish(ellipse.Get(), style);
}

void D2DDrawContext::drawArc(const CRect& rect, double startAngle, double endAngle,
                             CDrawStyle style)
{
    auto* factory = getD2DResources().d2d.Get();
    if (!factory || rect.getWidth() <= 0. || rect.getHeight() <= 0.) return;
    // Clockwise from start until end is reached; an end a turn or more ahead draws the
    // whole ellipse.
    double sweep = endAngle - startAngle;
    // The sweep is brought into 0 to 360: a start of 350 and an end of 10 give 20, and 0 to 450 is
    // capped at a full turn.
    while (sweep < 0.)
        sweep += 360.;
    sweep = std::min(sweep, 360.);
    const CPoint c = rect.getCenter();
    const double rx = rect.getWidth() / 2.;
    const double ry = rect.getHeight() / 2.;
    auto pointAt = [&](double degrees)
    {
        const double radians = degrees * kPi / 180.;
        return CPoint(c.x + rx * std::cos(radians), c.y + ry * std::sin(radians));
    };
    ComPtr<ID2D1PathGeometry> path;
    ComPtr<ID2D1GeometrySink> sink;
    if (FAILED(factory->CreatePathGeometry(path.GetAddressOf())) ||
        FAILED(path->Open(sink.GetAddressOf())))
        return;
    // Every style but kDrawStroked draws a pie: the figure starts at the centre, runs out to the
    // start point and closes back to the centre.
    const bool pie = style != kDrawStroked;
    sink->BeginFigure(toD2D(pie ? c : pointAt(startAngle)),
                      pie ? D2D1_FIGURE_BEGIN_FILLED : D2D1_FIGURE_BEGIN_HOLLOW);
    if (pie) sink->AddLine(toD2D(pointAt(startAngle)));
    // Cubic Beziers of at most a quarter turn each (off the true ellipse by under 0.03 %
    // of its radius): every Direct2D draws them alike, which is not so for arc segments.
    const int segments = std::max(1, static_cast<int>(std::ceil(sweep / 90.)));
    // A 200-degree sweep takes ceil(2.22) = 3 segments of 66.7 degrees each; a zero sweep still
    // gets one segment with zero step and zero handles.
    const double step = sweep / segments * kPi / 180.;
    // This is the usual cubic handle length for an arc of this step; for a quarter turn it is
    // 4/3*tan(22.5 degrees), about 0.5523 of the radius.
    const double handle = 4. / 3. * std::tan(step / 4.);
    for (int i = 0; i < segments; ++i)
    {
        // Angles are worked in radians here, and pointAt takes degrees, so they are converted
        // back.
        const double from = startAngle * kPi / 180. + step * i;
        const double to = from + step;
        const CPoint p0 = pointAt(from * 180. / kPi);
        const CPoint p1 = pointAt(to * 180. / kPi);
        // The handles lie along the ellipse's tangent (-rx sin, ry cos): forward from p0 and
        // backward from p1.
        const CPoint c0(p0.x - handle * rx * std::sin(from), p0.y + handle * ry * std::cos(from));
        const CPoint c1(p1.x + handle * rx * std::sin(to), p1.y - handle * ry * std::cos(to));
        sink->AddBezier(D2D1::BezierSegment(toD2D(c0), toD2D(c1), toD2D(p1)));
    }
    sink->EndFigure(pie ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
    // If the sink fails to close, nothing is drawn.
    if (FAILED(sink->Close())) return;
    finish(path.Get(), style);
}

void D2DDrawContext::drawLinearGradient(const CRect& rect, const CGradient& gradient,
                                        const CPoint& start, const CPoint& end, CCoord radius)
{
    const auto& stops = gradient.getColorStops();
    // Without stops nothing is drawn. A radius rounds the filled area as in drawRoundRect.
    if (stops.empty()) return;
    auto geometry = roundRectGeometry(rect, radius);
    if (!geometry) return;
    Scope scope(*this);
    auto* rt = scope.get();
    if (!rt) return;
    // Stops that share an alpha are drawn opaque under the brush's opacity, as is the global
    // alpha: wine's Direct2D takes a stop's colour as premultiplied by its alpha, but honours
    // a brush's opacity.
    const bool oneAlpha = gradient.getUniformity() == CGradient::Uniformity::OneAlpha;
    // For example, stops that all have alpha 128 under a global alpha of 1 give a brush opacity of
    // about 0.502 with opaque stops. With mixed alphas, each stop keeps its own alpha and the
    // brush carries only the global alpha.
    const float opacity = getGlobalAlpha() * (oneAlpha ? stops.begin()->second.normAlpha() : 1.f);
    std::vector<D2D1_GRADIENT_STOP> d2dStops;
    // The structured binding copies each colour, so setting alpha does not change the gradient
    // itself.
    for (auto [position, color] : stops)
    {
        if (oneAlpha) color.alpha = 255;
        // Positions are clamped into 0 to 1.
        d2dStops.push_back(D2D1::GradientStop(static_cast<FLOAT>(std::clamp(position, 0., 1.)),
                                              toD2D(color, 1.f)));
    }
    ComPtr<ID2D1GradientStopCollection> collection;
    ComPtr<ID2D1LinearGradientBrush> brush;
    if (FAILED(rt->CreateGradientStopCollection(
            d2dStops.data(), static_cast<UINT32>(d2dStops.size()), collection.GetAddressOf())) ||
        FAILED(rt->CreateLinearGradientBrush(
            D2D1::LinearGradientBrushProperties(toD2D(start), toD2D(end)),
            D2D1::BrushProperties(opacity), collection.Get(), brush.GetAddressOf())))
        return;
    rt->FillGeometry(geometry.Get(), brush.Get());
}

void D2DDrawContext::drawBitmap(const CBitmap& bitmap, const CRect& dest, const CPoint& offset,
                                float alpha)
{
    auto platformBitmap = bitmap.getBestPlatformBitmapForScaleFactor(getScaleFactor());
    // Bitmaps that are not D2D bitmaps are skipped.
    auto* image = dynamic_cast<D2DBitmap*>(platformBitmap.get());
    if (!image) return;
    Scope scope(*this);
    auto* rt = scope.get();
    if (!rt) return;
    ID2D1Bitmap* uploaded = image->forTarget(rt);
    if (!uploaded) return;
    // Bitmap pixels per view unit: a 2x bitmap lands at its view size with twice
    // the detail. Only the part inside the bitmap is drawn.
    const double scale = image->getScaleFactor();
    const CPoint size = image->getSize();
    // For example, with scale 2, offset (5, 0) and a 20 by 10 dest, the source is (10, 0, 50, 20).
    // On a 40 by 40 bitmap that is bounded to (10, 0, 40, 20), so target ends at dest.left + 15
    // and only 15 view units are drawn.
    CRect source(offset.x * scale, offset.y * scale, (offset.x + dest.getWidth()) * scale,
                 (offset.y + dest.getHeight()) * scale);
    CRect inside = source;
    inside.bound(CRect(0., 0., size.x, size.y));
    if (inside.isEmpty()) return;
    CRect target(dest.left + (inside.left - source.left) / scale,
                 dest.top + (inside.top - source.top) / scale,
                 dest.left + (inside.right - source.left) / scale,
                 dest.top + (inside.bottom - source.top) / scale);
    const CGraphicsTransform& t = getCurrentTransform();
    const float opacity = alpha * getGlobalAlpha();
    // Without rotation or skew, the rectangle is mapped to device space and its edges rounded, and
    // the target's transform is set to identity because the coordinates are already in device
    // pixels.
    if (t.m12 == 0. && t.m21 == 0.)
    {
        // Whole device pixels, as a plain copy lands when nothing is scaled.
        CRect device = t.transform(target);
        device = CRect(std::round(device.left), std::round(device.top), std::round(device.right),
                       std::round(device.bottom));
        rt->SetTransform(D2D1::Matrix3x2F::Identity());
        rt->DrawBitmap(uploaded, toD2D(device), opacity, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                       toD2D(inside));
        return;
    }
    // With rotation or skew, drawing stays in view coordinates under the Scope's transform and
    // nothing is rounded.
    rt->DrawBitmap(uploaded, toD2D(target), opacity, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                   toD2D(inside));
}

ComPtr<IDWriteTextLayout> D2DDrawContext::layoutText(std::string_view text)
{
    ComPtr<IDWriteTextLayout> layout;
    auto* dwrite = getD2DResources().dwrite.Get();
    if (!dwrite) return layout;
    const CFontDesc& font = *getFont();
    const std::wstring family = installedFamily(dwrite, font.getName());
    ComPtr<IDWriteTextFormat> format;
    // A font size of 0 or less falls back to 12, bold and italic come from the style bits, and the
    // locale is fixed.
    if (FAILED(dwrite->CreateTextFormat(
            family.c_str(), nullptr,
            (font.getStyle() & kBoldFace) ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL,
            (font.getStyle() & kItalicFace) ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL,
            DWRITE_FONT_STRETCH_NORMAL,
            static_cast<FLOAT>(font.getSize() > 0. ? font.getSize() : 12.), L"en-us",
            format.GetAddressOf())))
        return layout;
    format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    const std::wstring wide = widen(text);
    // No wrapping plus a 100000 by 100000 box keeps ordinary text on one unconstrained line.
    if (FAILED(dwrite->CreateTextLayout(wide.c_str(), static_cast<UINT32>(wide.size()),
                                        format.Get(), 100000.f, 100000.f, layout.GetAddressOf())))
        return layout;
    const DWRITE_TEXT_RANGE all{0, static_cast<UINT32>(wide.size())};
    // Underline and strikethrough cover the whole text.
    if (font.getStyle() & kUnderlineFace) layout->SetUnderline(TRUE, all);
    if (font.getStyle() & kStrikethroughFace) layout->SetStrikethrough(TRUE, all);
    return layout;
}

void D2DDrawContext::drawString(std::string_view text, const CRect& rect, CHoriTxtAlign align)
{
    if (text.empty()) return;
    // The layout and its metrics come before the Scope, so a failure ends the call without opening
    // a pass.
    auto layout = layoutText(text);
    if (!layout) return;
    DWRITE_TEXT_METRICS metrics{};
    DWRITE_LINE_METRICS line{};
    UINT32 lines = 0;
    if (FAILED(layout->GetMetrics(&metrics)) || FAILED(layout->GetLineMetrics(&line, 1, &lines)) ||
        lines == 0)
        return;
    Scope scope(*this);
    auto* rt = scope.get();
    if (!rt) return;
    const double width = metrics.widthIncludingTrailingWhitespace;
    double x = rect.left;
    // The width includes trailing whitespace, so a string with trailing spaces is placed by its
    // full advance.
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - width) / 2.;
    else if (align == kRightText)
        x = rect.right - width;
    // The baseline sits where ascent and descent are centred in the rectangle.
    const double ascent = line.baseline;
    const double descent = line.height - line.baseline;
    // For example, with a 20-high rect, ascent 12 and descent 4, the baseline is top + 14 and the
    // layout's top goes at top + 2.
    const double baseline = rect.top + (rect.getHeight() + ascent - descent) / 2.;
    // This clip lies inside the Scope's clip and uses the current transform, so anything outside
    // rect is cut off.
    rt->PushAxisAlignedClip(toD2D(rect), D2D1_ANTIALIAS_MODE_ALIASED);
    rt->DrawTextLayout(D2D1::Point2F(static_cast<FLOAT>(x), static_cast<FLOAT>(baseline - ascent)),
                       layout.Get(), target->brush(toD2D(getFontColor(), getGlobalAlpha())));
    rt->PopAxisAlignedClip();
}

CCoord D2DDrawContext::getStringWidth(std::string_view text)
{
    // Empty text or a failed layout measures 0.
    if (text.empty()) return 0.;
    auto layout = layoutText(text);
    DWRITE_TEXT_METRICS metrics{};
    if (!layout || FAILED(layout->GetMetrics(&metrics))) return 0.;
    // Trailing spaces count, so "a " measures wider than "a".
    return metrics.widthIncludingTrailingWhitespace;
}

} // namespace VSTGUI
