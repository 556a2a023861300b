#pragma once

// Fills an option menu with the texts of one UI-only list parameter (the
// zoom steps) and keeps menu and parameter in step both ways. The parameter
// is UI-only, so nothing of it reaches the host. [ui]

#include "editor/dependent.h"

#include "base/source/fobject.h"
#include "gui/lib/controller.h"
#include "public.sdk/source/vst/vstparameters.h"

namespace VSTGUI
{

class PreferencesController : public IController
{
public:
    // parameter may be null: then no menu is served.
    explicit PreferencesController(Steinberg::Vst::StringListParameter* parameter);
    ~PreferencesController() override;
    PreferencesController(const PreferencesController&) = delete;
    PreferencesController& operator=(const PreferencesController&) = delete;

    // The menu's choice becomes the parameter's value.
    void valueChanged(CControl* control) override;
    // An option menu gets one entry per list entry and is bound; the menu
    // shows the current value once deferred updates are delivered. Not
    // passed on.
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;

private:
    void parameterChanged(Steinberg::FUnknown* changedUnknown);

    Steinberg::Vst::StringListParameter* parameter;
    CControl* menu = nullptr;
    Steinberg::IPtr<Steinberg::Dependent> observer;
};

} // namespace VSTGUI
