#pragma once

// Serves one control group: a container with a knob (or menu) and a text
// label. The label shows the parameter's name in capitals; while the mouse is
// over the container it shows the current value and units instead, following
// every change, and the name comes back when the mouse leaves. Only a vector
// knob sets the group's parameter, so groups without one show no value. [ui]

#include "editor/dependent.h"
#include "editor/parameter_lookup.h"

#include "base/source/fobject.h"
#include "gui/lib/controller.h"
#include "gui/lib/mouse_observer.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>

namespace VSTGUI
{

class CTextLabel;
class VST3Editor;

class ParamGroupController : public IController, public IMouseObserver
{
public:
    // Registers with the editor's frame when it has one.
    ParamGroupController(Steinberg::Vst::IEditController* editController, VST3Editor* editor,
                         ParameterLookup lookup, ParamGroupNameMap nameMap);
    ~ParamGroupController() override;
    ParamGroupController(const ParamGroupController&) = delete;
    ParamGroupController& operator=(const ParamGroupController&) = delete;

    void valueChanged(CControl*) override {}
    // The editor's listener face, null without an editor.
    IControlListener* getControlListener(UTF8StringPtr controlTagName) override;
    // Learns the container, the label and the parameter; every view then
    // goes on to the editor.
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;
    // "ParamDisplayController" only, sharing this group's lookup.
    IController* createSubController(UTF8StringPtr name,
                                     const IUIDescription* description) override;

    void onMouseEntered(CView* view, CFrame* frame) override;
    void onMouseExited(CView* view, CFrame* frame) override;
    void onMouseEvent(MouseEvent&, CFrame*) override {}

    // The fixed name of the map or the parameter's title, in capitals.
    std::string getGroupName(Steinberg::Vst::ParamID tag) const;
    std::string getParameterUnits(Steinberg::Vst::ParamID tag) const;
    // The label shows the parameter's value text, a space and the units.
    void showParameterValue(Steinberg::Vst::Parameter* parameter);

    // Frame registration for an editor that had no frame when this was made.
    void registerWithFrame(CFrame* frame);

private:
    void parameterChanged(Steinberg::FUnknown* changedUnknown);
    void stopObserving();

    Steinberg::Vst::IEditController* editController;
    VST3Editor* editor;
    ParameterLookup lookup;
    ParamGroupNameMap nameMap;
    CView* container = nullptr;
    CTextLabel* label = nullptr;
    CFrame* frame = nullptr;
    Steinberg::Vst::ParamID tag = 0xFFFFFFFF;
    std::string name;
    std::string units;
    // Only while the mouse is over the container.
    Steinberg::IPtr<Steinberg::Dependent> observer;
};

} // namespace VSTGUI
