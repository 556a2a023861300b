#pragma once

// Makes the controls it serves (the indicators under the display tabs) a
// radio group over one UI-only list parameter: pressing one selects its
// index, and a change of the parameter lights exactly the control of that
// index. [ui]

#include "editor/dependent.h"

#include "base/source/fobject.h"
#include "gui/lib/controller.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <vector>

class ViewSwitchController : public VSTGUI::IController
{
public:
    // parameter may be null: then the controls only clear each other.
    explicit ViewSwitchController(Steinberg::Vst::StringListParameter* parameter);
    ~ViewSwitchController() override;
    ViewSwitchController(const ViewSwitchController&) = delete;
    ViewSwitchController& operator=(const ViewSwitchController&) = delete;

    void valueChanged(VSTGUI::CControl* sender) override;
    // Every control joins the group in the order verified. Not passed on.
    VSTGUI::CView* verifyView(VSTGUI::CView* view, const VSTGUI::UIAttributes& attributes,
                              const VSTGUI::IUIDescription* description) override;

private:
    void parameterChanged(Steinberg::FUnknown* changedUnknown);

    std::vector<VSTGUI::CControl*> controls;
    Steinberg::Vst::StringListParameter* parameter;
    Steinberg::IPtr<Steinberg::Dependent> observer;
};
