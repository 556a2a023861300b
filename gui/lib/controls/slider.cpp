/*
 * Maps the control's normalized value to a position along one axis and back again. inverted()
 * combines the anchor style bit with kDrawInverted, and valueRect, draw and positionToNormalized
 * all use it, so drawing and hit-testing agree. A drag runs in this order: onMouseDown starts
 * dragging, saves the value and calls beginEdit. onMouseMoved then either jumps to the pointer or
 * moves by the pointer delta. onMouseUp ends the edit, while onMouseCancel restores the saved
 * value before ending it.
 */
#include "gui/lib/controls/slider.h"

#include "gui/lib/assign_if_changed.h"
#include "gui/lib/bitmap.h"
#include "gui/lib/draw_context.h"

#include <algorithm>

namespace VSTGUI
{

CSlider::CSlider(const CRect& size, IControlListener* listener, int32_t tag,
                 SharedPointer<CBitmap> handle, SharedPointer<CBitmap> background, int32_t style)
    : CControl(size, listener, tag, std::move(background))
    , handle(std::move(handle))
    , style(style)
{
}

void CSlider::setStyle(int32_t value)
{
    if (assignIfChanged(style, value)) invalid();
}

void CSlider::setDrawStyle(int32_t value)
{
    if (assignIfChanged(drawStyle, value)) invalid();
}

void CSlider::setBackColor(const CColor& color)
{
    if (assignIfChanged(backColor, color)) invalid();
}

void CSlider::setValueColor(const CColor& color)
{
    if (assignIfChanged(valueColor, color)) invalid();
}

void CSlider::setFrameColor(const CColor& color)
{
    if (assignIfChanged(frameColor, color)) invalid();
}

void CSlider::setFrameWidth(CCoord width)
{
    if (assignIfChanged(frameWidth, width)) invalid();
}

void CSlider::setHandle(SharedPointer<CBitmap> bitmap)
{
    if (assignIfChanged(handle, std::move(bitmap))) invalid();
}

bool CSlider::inverted() const
{
    // Values grow rightwards and upwards unless the style anchors the other end.
    const bool anchoredOpposite = horizontal() ? (style & kRight) : (style & kTop);
    // The two bits cancel each other out: kRight alone inverts a horizontal slider, and kRight
    // with kDrawInverted does not.
    return static_cast<bool>(anchoredOpposite) != static_cast<bool>(drawStyle & kDrawInverted);
}

CRect CSlider::valueRect() const
{
    float v = getValueNormalized();
    float from = 0.f;
    // From the center, the bar spans between the value and 0.5: value 0.3 gives 0.3 to 0.5, and
    // 0.8 gives 0.5 to 0.8.
    if (drawStyle & kDrawValueFromCenter)
    {
        from = std::min(v, 0.5f);
        v = std::max(v, 0.5f);
    }
    // Both ends are mirrored and swapped, so 0.3 to 0.5 becomes 0.5 to 0.7.
    if (inverted())
    {
        const float flipped = 1.f - from;
        from = 1.f - v;
        v = flipped;
    }
    CRect r = size;
    if (horizontal())
    {
        // With a width of 200, from 0 and v 0.25 give a bar from left to left+50.
        r.left = size.left + size.getWidth() * from;
        r.right = size.left + size.getWidth() * v;
    }
    else
    {
        // Up is more, so the bar hangs from the bottom.
        r.top = size.bottom - size.getHeight() * v;
        r.bottom = size.bottom - size.getHeight() * from;
    }
    return r;
}

void CSlider::draw(CDrawContext* context)
{
    // A background bitmap takes precedence over the kDrawBack fill.
    if (getDrawBackground())
        context->drawBitmap(*getBackground(), size);
    else if (drawStyle & kDrawBack)
    {
        context->setFillColor(backColor);
        context->drawRect(size, kDrawFilled);
    }
    if (handle)
    {
        // The handle travels over size minus its own extent so that it stays inside. With a width
        // of 200, a handle 20 wide and v of 1, its left edge sits at left+180.
        const CPoint s = handle->getSize();
        const float v = inverted() ? 1.f - getValueNormalized() : getValueNormalized();
        const CPoint origin =
            horizontal() ? CPoint(size.left + (size.getWidth() - s.x) * v, size.top)
                         : CPoint(size.left, size.bottom - s.y - (size.getHeight() - s.y) * v);
        context->drawBitmap(*handle, CRect(origin, s));
    }
    else if (drawStyle & kDrawValue)
    {
        // The value bar is drawn only when there is no handle bitmap.
        const CRect bar = valueRect();
        // The bar can be empty, for example at value 0, or at exactly 0.5 from the center.
        if (!bar.isEmpty())
        {
            context->setFillColor(valueColor);
            context->drawRect(bar, kDrawFilled);
        }
    }
    if ((drawStyle & kDrawFrame) && frameWidth > 0.)
    {
        context->setFrameColor(frameColor);
        context->setLineWidth(frameWidth);
        // The frame is inset by half its width so the stroke stays inside size.
        context->drawRect(CRect(size).inset(frameWidth / 2., frameWidth / 2.), kDrawStroked);
    }
}

float CSlider::positionToNormalized(const CPoint& where) const
{
    // The vertical position is measured up from the bottom: with a height of 100, a point 25 above
    // the bottom gives 0.25.
    const float v = horizontal() ? static_cast<float>((where.x - size.left) / size.getWidth())
                                 : static_cast<float>((size.bottom - where.y) / size.getHeight());
    // Clamping makes points beyond either end give 0 or 1.
    return std::clamp(inverted() ? 1.f - v : v, 0.f, 1.f);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // When checkDefaultValue handles the press, no drag starts and beginEdit is not called.
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    dragging = true;
    lastPoint = where;
    // Saved so that onMouseCancel can restore it.
    oldValue = getValue();
    beginEdit();
    // Free-click and touch modes jump to the pointer on the press. Relative mode waits for
    // movement.
    if (mode == Mode::kFreeClickMode || mode == Mode::kTouchMode)
    {
        const float old = getValue();
        setValueNormalized(positionToNormalized(where));
        if (getValue() != old) valueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!dragging) return kMouseEventNotHandled;
    const float old = getValue();
    // Shift switches any mode to relative motion for fine adjustment.
    if (mode == Mode::kRelativeTouchMode || (buttons & kShift))
    {
        const CCoord length = horizontal() ? size.getWidth() : size.getHeight();
        // The y delta is reversed because screen y grows downward while values grow upward.
        CCoord delta = horizontal() ? where.x - lastPoint.x : lastPoint.y - where.y;
        if (inverted()) delta = -delta;
        const float fine = (buttons & kShift) ? zoomFactor : 1.f;
        // With a length of 200 and a delta of 20, the step is 0.1, or 0.01 with Shift at a zoom
        // factor of 10.
        setValueNormalized(getValueNormalized() + static_cast<float>(delta / length) / fine);
    }
    else
        setValueNormalized(positionToNormalized(where));
    // Each move measures from the previous point, not from the press.
    lastPoint = where;
    if (getValue() != old) valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (!dragging) return kMouseEventNotHandled;
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseCancel()
{
    if (!dragging) return kMouseEventNotHandled;
    dragging = false;
    const float old = getValue();
    // Restores the value from before the press. It uses setValue because oldValue came from
    // getValue.
    setValue(oldValue);
    if (getValue() != old) valueChanged();
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
