#pragma once

#include "gui/lib/controls/control.h"

namespace VSTGUI
{

// A rotary control: its value sweeps rangeAngle radians from startAngle,
// measured from three o'clock in the direction the class names (see
// clockwiseAngles). Dragging follows the frame's knob mode (Alt swaps circular
// and linear); Shift divides the motion by the zoom factor for fine steps; a
// double-click (or Control-click) restores the default.
class CKnobBase : public CControl
{
public:
    CKnobBase(const CRect& size, IControlListener* listener, int32_t tag,
              SharedPointer<CBitmap> background = nullptr);

    void setStartAngle(float radians);
    float getStartAngle() const { return startAngle; }
    void setRangeAngle(float radians);
    float getRangeAngle() const { return rangeAngle; }
    void setZoomFactor(float factor) { zoomFactor = factor > 0.f ? factor : 1.f; }
    float getZoomFactor() const { return zoomFactor; }
    void setInsetValue(CCoord inset);
    CCoord getInsetValue() const { return insetValue; }

    // Angle in radians of a normalized value.
    float valueToAngle(float normalized) const { return startAngle + normalized * rangeAngle; }
    // The normalized value whose angle points at where (parent coordinates).
    float pointToValue(const CPoint& where) const;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

protected:
    // Vector knobs draw with y down, so their angles run clockwise; film-strip
    // knobs keep the mathematical sense (counter-clockwise), which is how their
    // descriptions give the same sweep as (225, -270) instead of (135, 270).
    virtual bool clockwiseAngles() const { return true; }

private:
    int32_t knobMode() const;
    float angleOf(const CPoint& where) const;

    struct Drag
    {
        bool active = false;
        CPoint first;
        CPoint last;
        float startValue = 0.f;
        float lastAngle = 0.f;
        int32_t mode = 0;
        float oldValue = 0.f;
    };

    Drag drag;
    float startAngle;
    float rangeAngle;
    float zoomFactor = 1.5f;
    CCoord insetValue = 3.;
};

} // namespace VSTGUI
