#pragma once

#include "gui/lib/controls/control_listener.h"
#include "gui/lib/view.h"

#include <cstdint>

namespace VSTGUI
{

// A view with a value in [min, max], a tag naming what it edits, and a
// listener. A value change only marks the control dirty.
class CControl : public CView
{
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
             SharedPointer<CBitmap> background = nullptr);
    ~CControl() override;

    // Clamped to [min, max]; when it changes, invalidates and tells the frame's
    // value observers (IControlValueObserver).
    virtual void setValue(float value);
    float getValue() const { return value; }
    virtual void setValueNormalized(float normalized);
    float getValueNormalized() const;
    virtual void setMin(float value);
    float getMin() const { return vmin; }
    virtual void setMax(float value);
    float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    void setDefaultValue(float value) { defaultValue = value; }
    float getDefaultValue() const { return defaultValue; }
    // Value change of one wheel notch, as a share of the range.
    void setWheelInc(float inc) { wheelInc = inc; }
    float getWheelInc() const { return wheelInc; }
    // Tells the listener before and after, so it can rebind.
    virtual void setTag(int32_t tag);
    int32_t getTag() const { return tag; }
    void setListener(IControlListener* listener) { this->listener = listener; }
    IControlListener* getListener() const { return listener; }

    // Also tells the frame's value observers about the control's value.
    bool attached(CView* parent) override;
    // An edit still open when the control leaves the tree ends here.
    bool removed(CView* parent) override;

    // Tells the listener the value changed.
    virtual void valueChanged();
    // Edit gestures nest; the listener hears only the outermost begin and end.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editDepth > 0; }

    // Sets the default value in one edit when buttons ask for it (double-click,
    // or the left button with Control); true when it did.
    bool checkDefaultValue(const CButtonState& buttons);
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

protected:
    // Sets, tells the listener and invalidates, inside one edit.
    void editValue(float newValue);

private:
    IControlListener* listener;
    int32_t tag;
    float value = 0.f;
    float vmin = 0.f;
    float vmax = 1.f;
    float defaultValue = 0.5f;
    float wheelInc = 0.1f;
    int editDepth = 0;
};

} // namespace VSTGUI
