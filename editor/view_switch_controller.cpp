/*
 * Each control verified is stored in order, and its position is its list index. valueChanged
 * writes the pressed control's index to the parameter and clears the others. The parameter's
 * Dependent then lights only the control whose index equals the plain value.
 */
#include "editor/view_switch_controller.h"

#include "editor/parameter_cast.h"
#include "gui/lib/controls/control.h"

using namespace Steinberg;
using namespace VSTGUI;

ViewSwitchController::ViewSwitchController(Vst::StringListParameter* parameter)
    : parameter(parameter)
    , observer(owned(new Dependent))
{
    observer->setCallback([this](FUnknown* changed, int32) { parameterChanged(changed); });
    if (parameter) parameter->addDependent(observer);
}

ViewSwitchController::~ViewSwitchController()
{
    if (parameter) parameter->removeDependent(observer);
}

CView* ViewSwitchController::verifyView(CView* view, const UIAttributes& /*attributes*/,
                                        const IUIDescription* /*description*/)
{
    // Non-control views pass through without joining the group.
    if (auto* control = dynamic_cast<CControl*>(view)) controls.push_back(control);
    return view;
}

void ViewSwitchController::valueChanged(CControl* sender)
{
    for (size_t i = 0; i < controls.size(); ++i)
    {
        CControl* control = controls[i];
        if (control == sender)
        {
            // Example: with four entries, pressing control 2 sets normalized 2/3.
            if (parameter)
                parameter->setNormalized(parameter->toNormalized(static_cast<double>(i)));
        }
        else if (control->getValue() > 0.f)
        {
            // Only lit controls are redrawn; the sender keeps the value it set itself.
            control->setValue(0.f);
            control->invalid();
        }
    }
}

void ViewSwitchController::parameterChanged(FUnknown* changedUnknown)
{
    auto* changed = Vantle::changedParameter<Vst::Parameter>(changedUnknown);
    if (!changed) return;
    // The plain value is the list index; it is compared to i exactly, as a double.
    const double selected = changed->toPlain(changed->getNormalized());
    for (size_t i = 0; i < controls.size(); ++i)
    {
        // A value beyond the last control lights none, and controls past the list's length stay
        // off.
        controls[i]->setValueNormalized(static_cast<double>(i) == selected ? 1.f : 0.f);
        controls[i]->invalid();
    }
}
