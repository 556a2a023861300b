#pragma once

#include "gui/lib/controls/knob_base.h"
#include "gui/lib/controls/multi_bitmap_control.h"

namespace VSTGUI
{

// A knob drawn as one frame of a film strip; without a bitmap it draws nothing
// and still takes the mouse.
class CAnimKnob : public CKnobBase, public IMultiBitmapControl
{
public:
    CAnimKnob(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
              SharedPointer<CBitmap> background = nullptr);

    void setInverseBitmap(bool state);
    bool getInverseBitmap() const { return inverseBitmap; }

    void draw(CDrawContext* context) override;

protected:
    bool clockwiseAngles() const override { return false; }

private:
    bool inverseBitmap = false;
};

} // namespace VSTGUI
