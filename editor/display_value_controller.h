#pragma once

// Retargets one display control to whatever parameter the mouse points at
// and shows that parameter's units in a label. A left-button drag, or any edit
// of the display itself, keeps the current target, so dragging a knob never
// switches the display away. [ui]

#include "gui/lib/controller.h"
#include "gui/lib/mouse_observer.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace VSTGUI
{

class CControl;
class IParameterFinder;
class VST3Editor;

class DisplayValueController : public IController, public IMouseObserver
{
public:
    // Registers with the editor's frame when it has one. finder may be null.
    DisplayValueController(Steinberg::Vst::IEditController* editController,
                           IParameterFinder* finder, VST3Editor* editor);
    ~DisplayValueController() override;
    DisplayValueController(const DisplayValueController&) = delete;
    DisplayValueController& operator=(const DisplayValueController&) = delete;

    void valueChanged(CControl*) override {}
    // The editor's listener face, null without an editor.
    IControlListener* getControlListener(UTF8StringPtr controlTagName) override;
    // A text label becomes the units label, any other control the display;
    // every view then goes on to the editor.
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;

    void onMouseEntered(CView*, CFrame*) override {}
    void onMouseExited(CView*, CFrame*) override {}
    // Never consumes the event.
    void onMouseEvent(MouseEvent& event, CFrame* frame) override;

    // The units label shows the units of tag (empty when unknown).
    void showParameterUnits(Steinberg::Vst::ParamID tag);

    // Frame registration for an editor that had no frame when this was made.
    void registerWithFrame(CFrame* frame);

private:
    Steinberg::Vst::IEditController* editController;
    IParameterFinder* finder;
    VST3Editor* editor;
    CControl* control = nullptr;
    CControl* label = nullptr;
    CFrame* frame = nullptr;
};

} // namespace VSTGUI
