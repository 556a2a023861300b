/*
 * Binds one edit-controller parameter, or a value held here when the parameter is null, to any
 * number of controls. The listener holds a reference on the parameter and is registered as its
 * dependent, so update pushes every change to each control; each control also registers it as a
 * view listener. An edit from a control goes through performEdit, which sets the controller's
 * value and relies on update to move the other controls. beginEdit and endEdit keep a list of
 * controls in a gesture, so the controller sees one begin and end around overlapping gestures.
 * Controls ranged 0..stepCount exchange step indexes, and detach, also run by the destructor, ends
 * any open gesture and drops every link.
 */
#include "gui/plugin-bindings/parameter_change_listener.h"

#include "gui/lib/controls/control.h"
#include "gui/lib/controls/option_menu.h"

#include "base/source/fstring.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

ParameterChangeListener::ParameterChangeListener(Steinberg::Vst::EditController* controller,
                                                 Steinberg::Vst::Parameter* parameter,
                                                 Steinberg::Vst::ParamID tag)
    : controller(controller)
    , parameter(parameter)
    , tag(tag)
{
    // The reference and the dependent registration are undone only in detach.
    if (parameter)
    {
        parameter->addRef();
        parameter->addDependent(this);
    }
}

ParameterChangeListener::~ParameterChangeListener()
{
    detach();
}

void ParameterChangeListener::detach()
{
    // One endEdit closes the gesture, matching the single beginEdit sent for the first editing
    // control.
    if (!editing.empty())
    {
        editing.clear();
        if (parameter) controller->endEdit(tag);
    }
    for (CControl* control : controls)
        control->unregisterViewListener(this);
    controls.clear();
    if (parameter)
    {
        parameter->removeDependent(this);
        parameter->release();
        // Null afterwards, so a second detach does nothing and the listener keeps its value
        // locally.
        parameter = nullptr;
    }
}

bool ParameterChangeListener::containsControl(const CControl* control) const
{
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

void ParameterChangeListener::addControl(CControl* control)
{
    if (!control || containsControl(control)) return;
    const bool first = controls.empty();
    // Without a parameter, the first control seeds the shared value and later controls take it.
    if (!parameter && first) value = control->getValueNormalized();
    controls.push_back(control);
    control->registerViewListener(this);
    fillOptionMenu(control);
    setControlValue(control, currentNormalized());
    // changed() notifies the parameter's dependents, this listener among them, so every control
    // shows the value.
    if (first && parameter) parameter->changed();
}

void ParameterChangeListener::refreshControl(CControl* control)
{
    if (!containsControl(control)) return;
    fillOptionMenu(control);
    setControlValue(control, currentNormalized());
}

void ParameterChangeListener::removeControl(CControl* control)
{
    if (!containsControl(control)) return;
    stopEditing(control);
    control->unregisterViewListener(this);
    std::erase(controls, control);
}

void ParameterChangeListener::viewWillDelete(CView* view)
{
    // Compared as CView pointers, because only a view pointer arrives while the control is being
    // destroyed.
    const auto deleted =
        std::find_if(controls.begin(), controls.end(),
                     [view](const CControl* c) { return static_cast<const CView*>(c) == view; });
    if (deleted == controls.end()) return;
    stopEditing(*deleted);
    controls.erase(deleted);
}

double ParameterChangeListener::currentNormalized() const
{
    return parameter ? parameter->getNormalized() : value;
}

bool ParameterChangeListener::exchangesIndexes(const CControl* control) const
{
    if (!parameter) return false;
    const Steinberg::int32 steps = parameter->getInfo().stepCount;
    // Example: stepCount 3 with a control ranged 0..3 exchanges indexes; a 0..1 control uses
    // normalized values.
    return steps > 0 && control->getMin() == 0.f && control->getMax() == static_cast<float>(steps);
}

double ParameterChangeListener::normalizedOf(const CControl* control) const
{
    if (!exchangesIndexes(control)) return control->getValueNormalized();
    const double steps = parameter->getInfo().stepCount;
    // With 3 steps, a control value of 1.6 rounds to 2 and gives 0.667; 5 clamps to 3 and gives
    // 1.0.
    return std::clamp(std::round(static_cast<double>(control->getValue())), 0., steps) / steps;
}

void ParameterChangeListener::setControlValue(CControl* control, double normalized) const
{
    if (exchangesIndexes(control))
    {
        // The SDK's rounding of a normalized value to a step: each entry owns an equal share.
        const double steps = parameter->getInfo().stepCount;
        // With 3 steps, 0.5 gives floor(2.0) = 2, 0.24 gives 0, and 1.0 gives 4, capped at 3.
        control->setValue(
            static_cast<float>(std::min(steps, std::floor(normalized * (steps + 1.)))));
    }
    else
        control->setValueNormalized(static_cast<float>(normalized));
}

void ParameterChangeListener::fillOptionMenu(CControl* control) const
{
    auto* menu = dynamic_cast<COptionMenu*>(control);
    // Fills only an empty menu of a stepped parameter, so entries added elsewhere stay.
    if (!menu || menu->getNbEntries() > 0 || !parameter) return;
    const Steinberg::int32 steps = parameter->getInfo().stepCount;
    if (steps <= 0) return;
    for (Steinberg::int32 i = 0; i <= steps; ++i)
    {
        Steinberg::Vst::String128 text{};
        // Entry i is the parameter's text at i/steps: for 2 steps, at 0, 0.5 and 1.
        parameter->toString(static_cast<double>(i) / steps, text);
        Steinberg::String entry(text);
        entry.toMultiByte(Steinberg::kCP_Utf8);
        menu->addEntry(entry.text8());
    }
    // The menu's range follows its entries; the binding exchanges entry indexes with it.
    menu->setMin(0.f);
    menu->setMax(static_cast<float>(steps));
}

void ParameterChangeListener::beginEdit(CControl* control)
{
    // A control already editing is ignored, so each one is listed once and only the first starts
    // the controller's gesture.
    if (!containsControl(control) || std::count(editing.begin(), editing.end(), control)) return;
    editing.push_back(control);
    if (editing.size() == 1 && parameter) controller->beginEdit(tag);
}

void ParameterChangeListener::performEdit(CControl* source)
{
    const double normalized = normalizedOf(source);
    if (!parameter)
    {
        value = normalized;
        for (CControl* control : controls)
            if (control != source) setControlValue(control, normalized);
        return;
    }
    const bool alone = editing.empty();
    // An edit outside any gesture gets its own begin and end pair.
    if (alone) controller->beginEdit(tag);
    // setParamNormalized notifies the dependents, this listener among them, which moves the
    // other controls of the tag.
    controller->setParamNormalized(tag, normalized);
    // Reports what the parameter holds after setting, which may differ from the value asked for.
    controller->performEdit(tag, parameter->getNormalized());
    if (alone) controller->endEdit(tag);
}

void ParameterChangeListener::endEdit(CControl* control)
{
    stopEditing(control);
}

void ParameterChangeListener::stopEditing(const CControl* control)
{
    const auto it = std::find(editing.begin(), editing.end(), control);
    if (it == editing.end()) return;
    editing.erase(it);
    if (editing.empty() && parameter) controller->endEdit(tag);
}

void PLUGIN_API ParameterChangeListener::update(Steinberg::FUnknown* changedUnknown,
                                                Steinberg::int32 message)
{
    // Only kChanged from the bound parameter matters.
    if (message != kChanged || !parameter) return;
    if (changedUnknown != parameter->unknownCast()) return;
    const double normalized = parameter->getNormalized();
    // A control may leave the tree while the value is set: iterate over a copy.
    const auto current = controls;
    for (CControl* control : current)
        if (containsControl(control)) setControlValue(control, normalized);
}

} // namespace VSTGUI
