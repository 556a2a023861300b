/*
 * Turns pointer and key input into the normalized value of a rotary control. A press resets and
 * fills drag, begins an edit and, in circular mode, jumps straight to the angle under the pointer.
 * Each move then adds linear distance, adds an angle change, or reads the absolute angle,
 * depending on the mode chosen at the press. A release ends the edit, and a cancel restores the
 * value held at the press. angleOf and pointToValue map a point onto the sweep given by startAngle
 * and rangeAngle. The mouse and key paths call valueChanged only when the value really changed.
 */
#include "gui/lib/controls/knob_base.h"

#include "gui/lib/frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VSTGUI
{
namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
// Pixels of linear drag that sweep the whole range.
constexpr float kLinearRange = 200.f;

// Brings an angle into [-pi, pi] by whole turns, so a difference of two atan2 results taken across
// the ±pi seam counts the short way round. For example, going from 3.0 to -3.0 gives a raw -6.0,
// which becomes about 0.28.
float wrapAngle(float a)
{
    while (a > kPi)
        a -= 2.f * kPi;
    while (a < -kPi)
        a += 2.f * kPi;
    return a;
}

} // namespace

// The default sweep starts at 135 degrees and covers 270. With clockwise angles and y pointing
// down, that runs from lower left over the top to lower right.
CKnobBase::CKnobBase(const CRect& size, IControlListener* listener, int32_t tag,
                     SharedPointer<CBitmap> background)
    : CControl(size, listener, tag, std::move(background))
    , startAngle(3.f * kPi / 4.f)
    , rangeAngle(3.f * kPi / 2.f)
{
    // Arrow keys step by this wheel increment in normalized units: 10% of the range per press, or
    // 1% with Shift.
    setWheelInc(0.1f);
}

void CKnobBase::setStartAngle(float radians)
{
    // These setters return early on equal values, so an unchanged setting causes no repaint.
    if (startAngle == radians) return;
    startAngle = radians;
    invalid();
}

void CKnobBase::setRangeAngle(float radians)
{
    if (rangeAngle == radians) return;
    rangeAngle = radians;
    invalid();
}

void CKnobBase::setInsetValue(CCoord inset)
{
    if (insetValue == inset) return;
    insetValue = inset;
    invalid();
}

// The result is the atan2 of the offset from the view's centre, with y down. It is negated for
// counter-clockwise classes, so it can be compared with startAngle in the same sense.
float CKnobBase::angleOf(const CPoint& where) const
{
    const CPoint c = size.getCenter();
    const float a =
        std::atan2(static_cast<float>(where.y - c.y), static_cast<float>(where.x - c.x));
    return clockwiseAngles() ? a : -a;
}

float CKnobBase::pointToValue(const CPoint& where) const
{
    // A zero sweep maps every point to one angle and would divide by zero, so the current value is
    // kept.
    if (rangeAngle == 0.f) return getValueNormalized();
    // The angle past the start, measured in the sweep's direction.
    float delta = (angleOf(where) - startAngle) * (rangeAngle < 0.f ? -1.f : 1.f);
    const float range = std::abs(rangeAngle);
    // fmod keeps the sign of its dividend, so a negative remainder needs one more turn to land in
    // [0, 2pi). With the default sweep, a point straight above the centre gives delta 3pi/4 and
    // value 0.5. A point straight below gives 7pi/4, which lies in the gap, and it ties at pi/4
    // from each end, so it snaps to 0.
    delta = std::fmod(delta, 2.f * kPi);
    if (delta < 0.f) delta += 2.f * kPi;
    if (delta <= range) return delta / range;
    // In the gap below the sweep: snap to the nearer end.
    return delta - range < (2.f * kPi - delta) ? 1.f : 0.f;
}

int32_t CKnobBase::knobMode() const
{
    // Without a frame there is no knob mode to read, so circular is used.
    return getFrame() ? getFrame()->getKnobMode() : kCircularMode;
}

CMouseEventResult CKnobBase::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // A default-value reset finishes the gesture here, so no drag is started and no edit is
    // opened.
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Clearing drag first keeps fields from an earlier gesture out of this one.
    drag = {};
    drag.active = true;
    drag.first = drag.last = where;
    drag.startValue = getValueNormalized();
    drag.oldValue = getValue();
    // This seeds the angle that relative and Shift-circular moves measure from.
    drag.lastAngle = angleOf(where);
    // Alt turns linear into circular, and any other mode, relative circular included, into linear.
    drag.mode =
        (buttons & kAlt) ? (knobMode() == kLinearMode ? kCircularMode : kLinearMode) : knobMode();
    // The edit begins before the circular jump, so the jump belongs to the same edit that
    // onMouseUp or onMouseCancel closes.
    beginEdit();
    if (drag.mode == kCircularMode)
    {
        const float old = getValue();
        setValueNormalized(pointToValue(where));
        if (getValue() != old) valueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnobBase::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!drag.active) return kMouseEventNotHandled;
    // The fine divisor applies only while Shift is held. setZoomFactor keeps it positive, and its
    // default is 1.5.
    const float fine = (buttons & kShift) ? zoomFactor : 1.f;
    float normalized = getValueNormalized();
    switch (drag.mode)
    {
    case kLinearMode:
    {
        // Up and right both increase; the larger motion wins.
        const float dx = static_cast<float>(where.x - drag.last.x);
        const float dy = static_cast<float>(drag.last.y - where.y);
        const float delta = std::abs(dx) > std::abs(dy) ? dx : dy;
        // For example, 20 pixels up adds 20/200 = 0.1. With Shift and the default zoom it adds
        // 20/300, about 0.067.
        normalized += delta / (kLinearRange * fine);
        break;
    }
    case kRelativCircularMode:
    {
        const float angle = angleOf(where);
        const float delta = wrapAngle(angle - drag.lastAngle);
        drag.lastAngle = angle;
        // Dividing by the signed rangeAngle makes turning along the sweep raise the value. With
        // the default 3pi/2 sweep, a quarter-pi turn adds 1/6.
        if (rangeAngle != 0.f) normalized += delta / rangeAngle / fine;
        break;
    }
    default:
        // Absolute tracking cannot be slowed down, so with Shift circular mode falls back to
        // relative motion. A zoom factor of 1 or less leaves Shift with no effect here.
        if (fine > 1.f)
        {
            const float delta = wrapAngle(angleOf(where) - drag.lastAngle);
            if (rangeAngle != 0.f) normalized += delta / rangeAngle / fine;
        }
        else
            normalized = pointToValue(where);
        // The angle is updated in both branches, so pressing or releasing Shift mid-drag does not
        // jump from a stale angle.
        drag.lastAngle = angleOf(where);
        break;
    }
    // Linear deltas are measured per event, not from the press point.
    drag.last = where;
    const float old = getValue();
    // Linear and relative steps can overshoot, so the sum is clamped to the normalized range.
    setValueNormalized(std::clamp(normalized, 0.f, 1.f));
    if (getValue() != old) valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CKnobBase::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (!drag.active) return kMouseEventNotHandled;
    drag.active = false;
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnobBase::onMouseCancel()
{
    if (!drag.active) return kMouseEventNotHandled;
    drag.active = false;
    const float old = getValue();
    // The restore goes to the plain value saved at the press, and the listener hears it before the
    // edit closes.
    setValue(drag.oldValue);
    if (getValue() != old) valueChanged();
    endEdit();
    return kMouseEventHandled;
}

bool CKnobBase::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                        const CButtonState& buttons)
{
    return CControl::onWheel(where, axis, distance, buttons);
}

int32_t CKnobBase::onKeyDown(VstKeyCode& keyCode)
{
    float step = 0.f;
    switch (keyCode.virt)
    {
    case VKEY_UP:
    case VKEY_RIGHT:
        step = getWheelInc();
        break;
    case VKEY_DOWN:
    case VKEY_LEFT:
        step = -getWheelInc();
        break;
    default:
        // Returning -1 leaves keys other than the arrows to other handlers.
        return -1;
    }
    if (keyCode.modifier & MODIFIER_SHIFT) step *= 0.1f;
    // Each key press is a complete edit of its own.
    beginEdit();
    const float old = getValue();
    setValueNormalized(getValueNormalized() + step);
    if (getValue() != old) valueChanged();
    endEdit();
    return 1;
}

} // namespace VSTGUI
