#pragma once

// Makes the parameter displays it serves show the edit controller's value
// text of their parameter, one space and the parameter's units. The controls
// stay bound by the editor. [ui]

#include "editor/parameter_lookup.h"

#include "gui/lib/controller.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>

namespace VSTGUI
{

class VST3Editor;

class ParamDisplayController : public IController
{
public:
    ParamDisplayController(Steinberg::Vst::IEditController* editController, VST3Editor* editor,
                           ParameterLookup lookup);

    void valueChanged(CControl*) override {}
    // The editor's listener face, null without an editor.
    IControlListener* getControlListener(UTF8StringPtr controlTagName) override;
    // A parameter display takes this controller's tag and formatting; every
    // view then goes on to the editor.
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;

    // The value text of the display's parameter at value (normalized), a
    // space and the units.
    std::string formatValue(float value) const;

private:
    Steinberg::Vst::IEditController* editController;
    VST3Editor* editor;
    ParameterLookup lookup;
    Steinberg::Vst::ParamID tag = 0xFFFFFFFF;
    std::string units;
};

} // namespace VSTGUI
