/*
 * Points one display control at the parameter under the mouse and puts that parameter's units in a
 * label. The constructor or a later verifyView registers the controller as the frame's mouse
 * observer. On each mouse event it maps the position to window pixels, asks the finder for a
 * parameter there, then retags the control and rewrites the label when the parameter changes.
 * Views pass through to the editor, which still binds them.
 */
#include "editor/display_value_controller.h"

#include "editor/parameter_info_scan.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/frame.h"
#include "gui/plugin-bindings/iparameter_finder.h"
#include "gui/plugin-bindings/vst3_editor.h"

#include <cmath>

namespace VSTGUI
{

using namespace Steinberg;

DisplayValueController::DisplayValueController(Vst::IEditController* editController,
                                               IParameterFinder* finder, VST3Editor* editor)
    : editController(editController)
    , finder(finder)
    , editor(editor)
{
    if (editor) registerWithFrame(editor->getFrame());
}

DisplayValueController::~DisplayValueController()
{
    // A frame that is being destroyed is no longer the editor's, and its
    // observer list is going with it.
    if (frame && editor && editor->getFrame() == frame) frame->unregisterMouseObserver(this);
}

void DisplayValueController::registerWithFrame(CFrame* newFrame)
{
    // A null or already registered frame is skipped, so the controller is registered only once per
    // frame.
    if (!newFrame || newFrame == frame) return;
    frame = newFrame;
    frame->registerMouseObserver(this);
}

IControlListener* DisplayValueController::getControlListener(UTF8StringPtr /*controlTagName*/)
{
    return editor ? static_cast<IController*>(editor) : nullptr;
}

CView* DisplayValueController::verifyView(CView* view, const UIAttributes& attributes,
                                          const IUIDescription* description)
{
    if (auto* asControl = dynamic_cast<CControl*>(view))
    {
        // A later view of the same kind replaces the one stored before.
        if (dynamic_cast<CTextLabel*>(asControl))
            label = asControl;
        else
            control = asControl;
    }
    // Covers an editor that had no frame when this controller was made.
    if (editor && !frame) registerWithFrame(editor->getFrame());
    return editor ? editor->verifyView(view, attributes, description) : view;
}

void DisplayValueController::onMouseEvent(MouseEvent& event, CFrame* eventFrame)
{
    if (!control || !finder || !eventFrame) return;
    // A drag keeps the control on its parameter, whatever other buttons do meanwhile.
    if (event.buttonState() == kLButton || control->isEditing()) return;
    // The finder works in the window's pixels.
    const CPoint pixels = eventFrame->getTransform().transform(event.mousePosition);
    // The finder is given whole pixels.
    const CPoint truncated(std::trunc(pixels.x), std::trunc(pixels.y));
    Vst::ParamID found = 0;
    Vst::EditController* owner = nullptr;
    if (!finder->findParameter(truncated, found, owner)) return;
    // Returns early when the parameter is unchanged, so the label is not rewritten on every move.
    if (static_cast<int32_t>(found) == control->getTag()) return;
    control->setTag(static_cast<int32_t>(found));
    showParameterUnits(found);
}

void DisplayValueController::showParameterUnits(Vst::ParamID tag)
{
    if (auto* textLabel = dynamic_cast<CTextLabel*>(label))
        textLabel->setText(getParameterInfoUnits(editController, tag));
}

} // namespace VSTGUI
