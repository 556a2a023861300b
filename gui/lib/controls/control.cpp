/*
 * Keeps a control's clamped value, its range, default, wheel step and tag. setValue tells the
 * frame's value observers; telling the listener is the separate valueChanged step. Edit gestures
 * are counted in editDepth. User paths such as default-on-click and the wheel wrap setting and
 * telling in one begin/end pair.
 */
#include "gui/lib/controls/control.h"

#include "gui/lib/frame.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

CControl::CControl(const CRect& size, IControlListener* listener, int32_t tag,
                   SharedPointer<CBitmap> background)
    : CView(size)
    , listener(listener)
    , tag(tag)
{
    setBackground(std::move(background));
}

CControl::~CControl() = default;

void CControl::setValue(float newValue)
{
    // NaN would stick; it keeps the old value instead.
    if (std::isnan(newValue)) return;
    // std::clamp requires min ≤ max, so with an inverted range the value is stored unclamped.
    newValue = vmax >= vmin ? std::clamp(newValue, vmin, vmax) : newValue;
    // An equal value returns early, with no invalidation and no observer call.
    if (newValue == value) return;
    value = newValue;
    invalid();
    // When the control has no frame yet, it is only invalidated; attached reports the value later.
    if (auto* owner = getFrame()) owner->onControlValueChanged(this);
}

bool CControl::attached(CView* parent)
{
    if (!CView::attached(parent)) return false;
    // Observers learn the current value when the control joins the tree, even if it never changed.
    getFrame()->onControlValueChanged(this);
    return true;
}

bool CControl::removed(CView* parent)
{
    // The edit closes at once whatever its depth, so the listener hears exactly one end for its
    // begin.
    if (editDepth > 0)
    {
        editDepth = 0;
        if (listener) listener->controlEndEdit(this);
    }
    return CView::removed(parent);
}

void CControl::setValueNormalized(float normalized)
{
    if (std::isnan(normalized)) return;
    // For example, with min 20 and max 100, a normalised 0.25 gives 20 + 0.25×80 = 40.
    setValue(vmin + std::clamp(normalized, 0.f, 1.f) * getRange());
}

float CControl::getValueNormalized() const
{
    const float range = getRange();
    // A zero range gives 0 rather than dividing by zero.
    return range == 0.f ? 0.f : std::clamp((value - vmin) / range, 0.f, 1.f);
}

void CControl::setMin(float newMin)
{
    vmin = newMin;
    // Re-applying the current value clamps it into the new range and notifies observers if that
    // moves it.
    setValue(value);
}

void CControl::setMax(float newMax)
{
    vmax = newMax;
    setValue(value);
}

void CControl::setTag(int32_t newTag)
{
    if (listener) listener->controlTagWillChange(this);
    tag = newTag;
    if (listener) listener->controlTagDidChange(this);
}

void CControl::valueChanged()
{
    if (listener) listener->valueChanged(this);
}

void CControl::beginEdit()
{
    // Only the step from depth 0 to 1 reaches the listener.
    if (editDepth++ == 0 && listener) listener->controlBeginEdit(this);
}

void CControl::endEdit()
{
    // An unmatched endEdit is ignored, so the depth never goes negative.
    if (editDepth == 0) return;
    if (--editDepth == 0 && listener) listener->controlEndEdit(this);
}

void CControl::editValue(float newValue)
{
    const float old = value;
    setValue(newValue);
    // The listener is told only if clamping left a real change.
    if (value != old) valueChanged();
}

bool CControl::checkDefaultValue(const CButtonState& buttons)
{
    // Control-click means the left button with exactly the Control modifier and no other.
    const bool controlClick = buttons.isLeftButton() && buttons.getModifierState() == kControl;
    if (!(buttons.isLeftButton() && buttons.isDoubleClick()) && !controlClick) return false;
    beginEdit();
    editValue(defaultValue);
    endEdit();
    return true;
}

bool CControl::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& axis, const float& distance,
                       const CButtonState& buttons)
{
    if (axis != CMouseWheelAxis::Vertical || !getMouseEnabled()) return false;
    // Shift turns a notch into a tenth of a step.
    const float step = wheelInc * ((buttons & kShift) ? 0.1f : 1.f);
    beginEdit();
    const float old = getValue();
    // The step is applied in normalised units and clamped to [0, 1] by setValueNormalized.
    setValueNormalized(getValueNormalized() + distance * step);
    if (getValue() != old) valueChanged();
    endEdit();
    return true;
}

} // namespace VSTGUI
