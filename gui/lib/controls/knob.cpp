/*
 * Draws a knob as vector graphics: a corona arc and a handle drawn as a line, a dot or a bitmap.
 * Without a handle bitmap and under a plain scaling transform, it caches those graphics in an
 * offscreen bitmap. A Look snapshot of every input to drawing keys the cache. Any change in it
 * redraws the offscreen surface; otherwise the cached bitmap is simply drawn. The setters
 * invalidate only on a real change.
 */
#include "gui/lib/controls/knob.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/draw_context.h"
#include "gui/platform/platform_factory.h"

#include <cmath>
#include <numbers>

namespace VSTGUI
{
namespace
{

// The start and range angles are in radians, while drawArc is given degrees.
constexpr double kDegreesPerRadian = 180. / std::numbers::pi;

} // namespace

CKnob::CKnob(const CRect& size, IControlListener* listener, int32_t tag,
             SharedPointer<CBitmap> background, SharedPointer<CBitmap> handle)
    : CKnobBase(size, listener, tag, std::move(background))
    , handleBitmap(std::move(handle))
{
}

CKnob::~CKnob() = default;

void CKnob::setDrawStyle(int32_t style)
{
    if (drawStyle == style) return;
    drawStyle = style;
    invalid();
}

void CKnob::setCoronaColor(const CColor& color)
{
    if (coronaColor == color) return;
    coronaColor = color;
    invalid();
}

void CKnob::setColorShadowHandle(const CColor& color)
{
    if (shadowColor == color) return;
    shadowColor = color;
    invalid();
}

void CKnob::setColorHandle(const CColor& color)
{
    if (handleColor == color) return;
    handleColor = color;
    invalid();
}

void CKnob::setHandleLineWidth(CCoord width)
{
    if (handleLineWidth == width) return;
    handleLineWidth = width;
    invalid();
}

void CKnob::setCoronaInset(CCoord inset)
{
    if (coronaInset == inset) return;
    coronaInset = inset;
    invalid();
}

void CKnob::setCoronaOutlineWidthAdd(CCoord add)
{
    if (coronaOutlineWidthAdd == add) return;
    coronaOutlineWidthAdd = add;
    invalid();
}

// There is no equality check here, so setting the handle bitmap always invalidates.
void CKnob::setHandleBitmap(SharedPointer<CBitmap> bitmap)
{
    handleBitmap = std::move(bitmap);
    invalid();
}

// Comparing this snapshot with cachedLook decides whether the cached image is stale.
CKnob::Look CKnob::currentLook(double scale) const
{
    return {getValueNormalized(),  size.getSize(),  scale,       getStartAngle(), getRangeAngle(),
            coronaColor,           shadowColor,     handleColor, handleLineWidth, coronaInset,
            coronaOutlineWidthAdd, getInsetValue(), drawStyle};
}

void CKnob::draw(CDrawContext* context)
{
    // The background is drawn straight into the context each time and is never cached.
    if (getDrawBackground()) context->drawBitmap(*getBackground(), size);
    const double scale = context->getScaleFactor();
    const CGraphicsTransform& t = context->getCurrentTransform();
    // The cache is a pixel image at the context's scale. So a handle bitmap, a rotation or shear
    // (non-zero off-diagonal terms), or a scale that gives no pixel size all draw vectors
    // directly.
    if (handleBitmap || t.m12 != 0. || t.m21 != 0. || scale <= 0.)
    {
        drawVector(*context, size);
        return;
    }
    const Look look = currentLook(scale);
    if (!cacheSurface || !(look == cachedLook))
    {
        // The pixel size is rounded up; for example, a width of 30.3 at scale 2 gives ceil(60.6) =
        // 61.
        const int w = static_cast<int>(std::ceil(size.getWidth() * scale));
        const int h = static_cast<int>(std::ceil(size.getHeight() * scale));
        // The surface is recreated only when its pixel size or scale changes; otherwise it is
        // cleared and reused.
        if (!cacheSurface || cacheSurface->getPixelWidth() != w ||
            cacheSurface->getPixelHeight() != h || cachedLook.scale != scale)
        {
            cacheSurface = getPlatformFactory().createOffscreen(w, h, scale);
            cacheBitmap = makeOwned<CBitmap>(cacheSurface->getBitmap(scale));
        }
        else
            cacheSurface->clear();
        // The knob is drawn at the surface's origin in its own coordinates.
        drawVector(cacheSurface->getDrawContext(), CRect(CPoint(), size.getSize()));
        cachedLook = look;
    }
    context->drawBitmap(*cacheBitmap, size);
}

void CKnob::drawVector(CDrawContext& context, const CRect& area) const
{
    context.saveGlobalState();
    // A Butt or Round line cap applies to the corona arcs.
    context.setLineCap((drawStyle & kCoronaLineCapButt) ? CLineCap::Butt : CLineCap::Round);
    if (drawStyle & kCoronaDrawing) drawCorona(context, area);
    if (!(drawStyle & kSkipHandleDrawing)) drawHandle(context, area);
    context.restoreGlobalState();
}

void CKnob::drawCorona(CDrawContext& context, const CRect& area) const
{
    CRect ring = area;
    // The stroke is centred on the arc, so half its width goes inside the inset.
    ring.inset(coronaInset + handleLineWidth / 2., coronaInset + handleLineWidth / 2.);
    const double start = getStartAngle() * kDegreesPerRadian;
    const double range = getRangeAngle() * kDegreesPerRadian;
    float value = getValueNormalized();
    if (drawStyle & kCoronaInverted) value = 1.f - value;

    if (drawStyle & kCoronaOutline)
    {
        context.setFrameColor(shadowColor);
        context.setLineWidth(handleLineWidth + coronaOutlineWidthAdd);
        // Passing the min and max of the endpoints to drawArc keeps a negative range angle
        // working.
        context.drawArc(ring, std::min(start, start + range), std::max(start, start + range));
    }

    double from = start;
    double to = start + range * value;
    // With start 135°, range 270° and value 0.25, the arc runs between 270° (the centre) and
    // 202.5°.
    if (drawStyle & kCoronaFromCenter)
    {
        from = start + range * 0.5;
        to = start + range * value;
    }
    // No arc is drawn for zero length, such as value 0 normally or 0.5 from the centre.
    if (from == to) return;
    context.setFrameColor(coronaColor);
    context.setLineWidth(handleLineWidth);
    context.drawArc(ring, std::min(from, to), std::max(from, to));
}

void CKnob::drawHandle(CDrawContext& context, const CRect& area) const
{
    const CPoint c = area.getCenter();
    const double radius = std::min(area.getWidth(), area.getHeight()) / 2.;
    const double angle = valueToAngle(getValueNormalized());
    const CPoint direction(std::cos(angle), std::sin(angle));
    // The handle tip sits getInsetValue in from the edge of the inscribed circle.
    const double outer = radius - getInsetValue();
    const CPoint tip(c.x + direction.x * outer, c.y + direction.y * outer);
    if (handleBitmap)
    {
        const CPoint s = handleBitmap->getSize();
        // The handle bitmap is centred on the tip.
        context.drawBitmap(*handleBitmap, CRect(CPoint(tip.x - s.x / 2., tip.y - s.y / 2.), s));
        return;
    }
    if (drawStyle & kHandleCircleDrawing)
    {
        // The dot's radius equals the handle line width.
        const double r = handleLineWidth;
        const CRect dot(tip.x - r, tip.y - r, tip.x + r, tip.y + r);
        context.setFillColor(handleColor);
        context.setFrameColor(shadowColor);
        context.setLineWidth(1.);
        context.drawEllipse(dot, kDrawFilledAndStroked);
        return;
    }
    // The line runs from a third of the way out to the tip; the legacy style
    // starts at the centre.
    const double innerShare = (drawStyle & kLegacyHandleLineDrawing) ? 0. : 1. / 3.;
    const CPoint from(c.x + direction.x * outer * innerShare,
                      c.y + direction.y * outer * innerShare);
    context.setLineWidth(handleLineWidth);
    context.setFrameColor(handleColor);
    context.drawLine(from, tip);
}

} // namespace VSTGUI
