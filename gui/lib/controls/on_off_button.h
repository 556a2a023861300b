#pragma once

#include "gui/lib/controls/control.h"

namespace VSTGUI
{

// A click toggles between min and max. With a bitmap it shows the strip's
// upper half when off and the lower half when on; without one it draws nothing.
class COnOffButton : public CControl
{
public:
    COnOffButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                 SharedPointer<CBitmap> background = nullptr);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    void toggle();
};

} // namespace VSTGUI
