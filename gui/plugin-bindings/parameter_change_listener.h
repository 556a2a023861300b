#pragma once

// One edit-controller parameter and every control bound to it: the parameter's change
// notifications set the controls, and the controls' edits go to the edit controller. [ui]

#include "gui/lib/view_listener.h"

#include "base/source/fobject.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <vector>

namespace Steinberg::Vst
{
class EditController;
class Parameter;
} // namespace Steinberg::Vst

namespace VSTGUI
{

class CControl;

class ParameterChangeListener : public Steinberg::FObject, public IViewListener
{
public:
    // parameter may be null: the controls of a tag the controller does not know then only
    // follow each other, and nothing reaches the controller.
    ParameterChangeListener(Steinberg::Vst::EditController* controller,
                            Steinberg::Vst::Parameter* parameter, Steinberg::Vst::ParamID tag);
    ~ParameterChangeListener() override;

    Steinberg::Vst::ParamID getParameterID() const { return tag; }
    Steinberg::Vst::Parameter* getParameter() const { return parameter; }

    // The control takes the parameter's value. The first control makes the parameter tell all
    // its dependents its value, which is how observers get their first notification.
    void addControl(CControl* control);
    void removeControl(CControl* control);
    // Sets the control from the parameter again, after its range or entries may have changed.
    void refreshControl(CControl* control);
    bool containsControl(const CControl* control) const;
    bool hasControls() const { return !controls.empty(); }

    // The user's edit gestures on the controls. The controller hears one begin when the first
    // control starts editing and one end when the last stops, so controls of one tag may
    // overlap; a control's edit also ends when it leaves. A value outside every gesture (a
    // control that never began one) reaches the controller as a gesture of its own.
    void beginEdit(CControl* control);
    void performEdit(CControl* control);
    void endEdit(CControl* control);

    // Ends an open gesture, stops observing the parameter and forgets the controls.
    void detach();

    // IDependent
    void PLUGIN_API update(Steinberg::FUnknown* changedUnknown, Steinberg::int32 message) override;
    // IViewListener
    void viewWillDelete(CView* view) override;

    OBJ_METHODS(ParameterChangeListener, Steinberg::FObject)

private:
    // A control whose range is the parameter's entry indexes exchanges indexes, others the
    // normalized value.
    bool exchangesIndexes(const CControl* control) const;
    double normalizedOf(const CControl* control) const;
    void setControlValue(CControl* control, double normalized) const;
    void fillOptionMenu(CControl* control) const;
    double currentNormalized() const;

    void stopEditing(const CControl* control);

    Steinberg::Vst::EditController* controller;
    Steinberg::Vst::Parameter* parameter;
    Steinberg::Vst::ParamID tag;
    std::vector<CControl*> controls;
    // The controls inside an edit gesture.
    std::vector<const CControl*> editing;
    // The shared value while no parameter exists.
    double value = 0.;
};

} // namespace VSTGUI
