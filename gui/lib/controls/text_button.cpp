/*
 * Draws a titled gradient plate and handles presses as a kick or an on/off button. Highlight
 * colors are used while the button is pressed or its value is at max. A mouse press calls
 * beginEdit and tracks the pressed state while the pointer stays inside. Releasing inside commits:
 * on/off toggles against the value from before the press, and a kick sends max then min. Release
 * and cancel both end the edit, and Return/Enter perform the same change within their own
 * beginEdit/endEdit.
 */
#include "gui/lib/controls/text_button.h"

#include "gui/lib/assign_if_changed.h"

namespace VSTGUI
{

CTextButton::CTextButton(const CRect& size, IControlListener* listener, int32_t tag,
                         std::string title, Style style)
    : CControl(size, listener, tag)
    , title(std::move(title))
    , style(style)
{
    setWantsFocus(true);
}

void CTextButton::setTitle(std::string value)
{
    if (assignIfChanged(title, std::move(value))) invalid();
}

void CTextButton::setFont(CFontRef value)
{
    // A null font falls back to kSystemFont.
    if (assignIfChanged(font, value ? std::move(value) : kSystemFont)) invalid();
}

void CTextButton::setTextColor(const CColor& color)
{
    if (assignIfChanged(textColor, color)) invalid();
}

void CTextButton::setTextColorHighlighted(const CColor& color)
{
    if (assignIfChanged(textColorHighlighted, color)) invalid();
}

void CTextButton::setGradient(SharedPointer<CGradient> value)
{
    if (assignIfChanged(gradient, std::move(value))) invalid();
}

void CTextButton::setGradientHighlighted(SharedPointer<CGradient> value)
{
    if (assignIfChanged(gradientHighlighted, std::move(value))) invalid();
}

void CTextButton::setFrameColor(const CColor& color)
{
    if (assignIfChanged(frameColor, color)) invalid();
}

void CTextButton::setFrameColorHighlighted(const CColor& color)
{
    if (assignIfChanged(frameColorHighlighted, color)) invalid();
}

void CTextButton::setFrameWidth(CCoord width)
{
    if (assignIfChanged(frameWidth, width)) invalid();
}

void CTextButton::setRoundRadius(CCoord radius)
{
    if (assignIfChanged(roundRadius, radius)) invalid();
}

void CTextButton::setTextAlignment(CHoriTxtAlign align)
{
    if (assignIfChanged(textAlignment, align)) invalid();
}

bool CTextButton::isHighlighted() const
{
    return pressed || getValue() == getMax();
}

void CTextButton::draw(CDrawContext* context)
{
    const bool highlighted = isHighlighted();
    // If the chosen gradient is null, no plate is filled, but the frame and title are still drawn.
    const auto& fill = highlighted ? gradientHighlighted : gradient;
    // The frame is stroked on the plate's edge, so the plate sits half a frame inside.
    CRect plate = size;
    plate.inset(frameWidth / 2., frameWidth / 2.);
    if (fill)
        context->fillLinearGradient(plate, *fill, plate.getTopLeft(), plate.getBottomLeft(),
                                    roundRadius);
    if (frameWidth > 0.)
    {
        context->setFrameColor(highlighted ? frameColorHighlighted : frameColor);
        context->setLineWidth(frameWidth);
        context->drawRoundRect(plate, roundRadius, kDrawStroked);
    }
    if (!title.empty())
    {
        CRect textRect = size;
        // The title is inset by half the radius so it clears the rounded corners: a radius of 6
        // gives 3 on each side.
        textRect.inset(roundRadius / 2., 0.);
        context->setFont(font);
        context->setFontColor(highlighted ? textColorHighlighted : textColor);
        context->drawString(title, textRect, textAlignment);
    }
}

void CTextButton::setPressed(bool state)
{
    // Redraws only when the state actually changes.
    if (pressed == state) return;
    pressed = state;
    invalid();
}

CMouseEventResult CTextButton::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    tracking = true;
    valueBeforePress = getValue();
    beginEdit();
    // A kick always shows as pressed. An on/off button shows pressed only while off, since one
    // already at max stays highlighted through its value.
    setPressed(style == kKickStyle || getValue() != getMax());
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/)
{
    if (!tracking) return kMouseEventNotHandled;
    const bool inside = size.pointInside(where);
    // Dragging out clears the pressed look and dragging back restores it, judged by the value from
    // before the press.
    setPressed(inside && (style == kKickStyle || valueBeforePress != getMax()));
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseUp(CPoint& where, const CButtonState& /*buttons*/)
{
    if (!tracking) return kMouseEventNotHandled;
    tracking = false;
    // Cleared before editing so the redraw reflects the new value alone.
    setPressed(false);
    if (size.pointInside(where))
    {
        // Toggles against the value from before the press.
        if (style == kOnOffStyle)
            editValue(valueBeforePress == getMax() ? getMin() : getMax());
        else
        {
            // A kick reports the press and the release.
            editValue(getMax());
            // The kick ends at min, so afterwards it is highlighted only while pressed.
            editValue(getMin());
        }
    }
    // Runs whether or not the release was inside, pairing with the beginEdit in onMouseDown.
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseCancel()
{
    if (!tracking) return kMouseEventNotHandled;
    tracking = false;
    // Nothing was edited while tracking, so cancel only clears the pressed state and ends the
    // edit.
    setPressed(false);
    endEdit();
    return kMouseEventHandled;
}

int32_t CTextButton::onKeyDown(VstKeyCode& keyCode)
{
    // Any other key returns -1, meaning not handled.
    if (keyCode.virt != VKEY_RETURN && keyCode.virt != VKEY_ENTER) return -1;
    beginEdit();
    // The key acts like a release inside, but against the current value because there was no
    // press.
    if (style == kOnOffStyle)
        editValue(getValue() == getMax() ? getMin() : getMax());
    else
    {
        editValue(getMax());
        editValue(getMin());
    }
    endEdit();
    return 1;
}

} // namespace VSTGUI
