/*
 * A two-state button. A left click, or Return, Enter or Space, flips the value between min and max
 * within one edit, and draw shows the half of the bitmap that matches the state.
 */
#include "gui/lib/controls/on_off_button.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/draw_context.h"

namespace VSTGUI
{

COnOffButton::COnOffButton(const CRect& size, IControlListener* listener, int32_t tag,
                           SharedPointer<CBitmap> background)
    : CControl(size, listener, tag, std::move(background))
{
}

void COnOffButton::draw(CDrawContext* context)
{
    const auto& bitmap = getBackground();
    if (!bitmap) return;
    // The offset is the control's own height, so the bitmap holds two control-high images with the
    // on image below. Any value other than max draws as off.
    const CPoint offset(0., getValue() == getMax() ? size.getHeight() : 0.);
    context->drawBitmap(*bitmap, size, offset);
}

void COnOffButton::toggle()
{
    beginEdit();
    // Any value short of max, including values in between, toggles to max.
    editValue(getValue() == getMax() ? getMin() : getMax());
    endEdit();
}

CMouseEventResult COnOffButton::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    toggle();
    // The toggle happens on the press itself, so no move or release events are needed.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t COnOffButton::onKeyDown(VstKeyCode& keyCode)
{
    if (keyCode.virt != VKEY_RETURN && keyCode.virt != VKEY_ENTER && keyCode.virt != VKEY_SPACE)
        return -1;
    toggle();
    return 1;
}

} // namespace VSTGUI
