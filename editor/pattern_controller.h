#pragma once

// Lays out one row of step-sequencer buttons: the visible steps follow the
// step count parameter (the first `count` buttons fill the row, the rest lie
// beyond its edge) and the row's height follows the mode parameter (one tall
// row for mono, half height for stereo so both rows show). The row lays out
// from the parameters' values once it is described (after its buttons), then
// whenever a parameter notifies: a page built again before the old one is gone
// finds that page's controls still bound, and binding its own notifies nothing. [ui]

#include "editor/dependent.h"

#include "base/source/fobject.h"
#include "gui/lib/controller.h"
#include "gui/lib/rect.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <utility>
#include <vector>

namespace VSTGUI
{

class CTextButton;
class VST3Editor;

class PatternController : public IController
{
public:
    // Either parameter may be null (then it is not followed); editor may be null.
    PatternController(Steinberg::Vst::RangeParameter* stepCountParameter,
                      Steinberg::Vst::RangeParameter* rowHeightParameter, VST3Editor* editor);
    ~PatternController() override;
    PatternController(const PatternController&) = delete;
    PatternController& operator=(const PatternController&) = delete;

    void valueChanged(CControl*) override {}
    // The editor binds the step buttons to their parameters.
    IControlListener* getControlListener(UTF8StringPtr controlTagName) override;
    // Step buttons are collected; any other view becomes the row, fixes the
    // step cell and is laid out. Not passed on.
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;

    // The largest step count (the count parameter's maximum), 32 without one.
    double stepCount = 32.;
    // One step: the row's width over stepCount, twice as high as wide.
    CRect stepCell;

private:
    void observe(Steinberg::Vst::RangeParameter* parameter,
                 void (PatternController::*onChange)(Steinberg::Vst::RangeParameter&));
    void stepCountChanged(Steinberg::Vst::RangeParameter& parameter);
    void rowHeightChanged(Steinberg::Vst::RangeParameter& parameter);

    Steinberg::Vst::RangeParameter* stepCountParameter;
    Steinberg::Vst::RangeParameter* rowHeightParameter;
    std::vector<CTextButton*> buttons;
    std::vector<std::pair<Steinberg::Vst::Parameter*, Steinberg::IPtr<Steinberg::Dependent>>>
        observations;
    CView* row = nullptr;
    VST3Editor* editor;
};

} // namespace VSTGUI
