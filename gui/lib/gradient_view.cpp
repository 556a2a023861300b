/*
 * Draws a linear gradient across the view with an optional frame. Each setter repaints only when
 * its value changes, and draw works out the gradient's end points from the angle and the view's
 * bounds on every paint.
 */
#include "gui/lib/gradient_view.h"

#include "gui/lib/assign_if_changed.h"
#include "gui/lib/draw_context.h"

#include <cmath>
#include <numbers>

namespace VSTGUI
{

CGradientView::CGradientView(const CRect& size)
    : CView(size)
{
}

void CGradientView::setGradient(SharedPointer<CGradient> value)
{
    if (assignIfChanged(gradient, std::move(value))) invalid();
}

void CGradientView::setGradientAngle(double angle)
{
    if (assignIfChanged(gradientAngle, angle)) invalid();
}

void CGradientView::setFrameColor(const CColor& color)
{
    if (assignIfChanged(frameColor, color)) invalid();
}

void CGradientView::setFrameWidth(CCoord width)
{
    if (assignIfChanged(frameWidth, width)) invalid();
}

void CGradientView::setRoundRectRadius(CCoord radius)
{
    if (assignIfChanged(roundRectRadius, radius)) invalid();
}

void CGradientView::setDrawAntialiased(bool state)
{
    if (assignIfChanged(antialias, state)) invalid();
}

void CGradientView::gradientLine(CPoint& start, CPoint& end) const
{
    // The line through the centre at the angle, long enough that its ends
    // project onto the rectangle's farthest corners.
    const double radians = gradientAngle * std::numbers::pi / 180.;
    const CPoint direction(std::cos(radians), std::sin(radians));
    const CPoint c = size.getCenter();
    // This is half the rectangle's extent measured along the direction. At 0 degrees on a 100 by
    // 40 view it is 50, so the line runs through the centre from the left edge to the right edge.
    const double half =
        (std::abs(direction.x) * size.getWidth() + std::abs(direction.y) * size.getHeight()) / 2.;
    start = {c.x - direction.x * half, c.y - direction.y * half};
    end = {c.x + direction.x * half, c.y + direction.y * half};
}

void CGradientView::draw(CDrawContext* context)
{
    context->setDrawAntialiased(antialias);
    CRect plate = size;
    // Insetting by half the frame width keeps a stroke centred on the plate's edge inside the
    // view; a frame 2 wide insets 1 on each side.
    if (frameWidth > 0.) plate.inset(frameWidth / 2., frameWidth / 2.);
    if (gradient)
    {
        CPoint start, end;
        gradientLine(start, end);
        // The end points come from the full view bounds, not from the inset plate.
        context->fillLinearGradient(plate, *gradient, start, end, roundRectRadius);
    }
    // The gradient is filled first so the frame strokes over it. A zero width or a fully
    // transparent frame colour skips the stroke.
    if (frameWidth > 0. && frameColor.alpha > 0)
    {
        context->setFrameColor(frameColor);
        context->setLineWidth(frameWidth);
        context->drawRoundRect(plate, roundRectRadius, kDrawStroked);
    }
}

} // namespace VSTGUI
