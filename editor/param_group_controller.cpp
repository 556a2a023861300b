/*
 * Drives one group's label from the group's parameter. verifyView learns the container, the label,
 * the knob's tag, and the name and units the label will show. Once the editor has a frame, the
 * frame's mouse callbacks arrive. Entering the container attaches a Dependent to the parameter
 * that `tag` looks up, and each notification rewrites the label with value and units. Leaving
 * removes it and puts the name back. The label and the knob may be verified in either order,
 * because each branch re-sets the label text.
 */
#include "editor/param_group_controller.h"

#include "editor/param_display_controller.h"
#include "editor/parameter_cast.h"
#include "editor/parameter_info_scan.h"
#include "gui/lib/controls/anim_knob.h"
#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/segment_button.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/frame.h"
#include "gui/plugin-bindings/vst3_editor.h"
#include "gui/uidescription/ui_attributes.h"
#include "vst/string128.h"

#include <cctype>
#include <cstring>

namespace VSTGUI
{

using namespace Steinberg;

namespace
{

constexpr const char* kSubControllerAttribute = "sub-controller";
constexpr const char* kGroupControllerName = "ParamGroupController";
constexpr const char* kDisplayControllerName = "ParamDisplayController";

// Example: "Cutoff 2" becomes "CUTOFF 2"; digits, spaces and non-ASCII bytes stay as they are.
std::string toUpperAscii(std::string text)
{
    // Byte by byte, as the "C" locale does: UTF-8 sequences pass unchanged.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

ParamGroupController::ParamGroupController(Vst::IEditController* editController, VST3Editor* editor,
                                           ParameterLookup lookup, ParamGroupNameMap nameMap)
    : editController(editController)
    , editor(editor)
    , lookup(std::move(lookup))
    , nameMap(std::move(nameMap))
{
    // An editor may have no frame yet; verifyView tries again on each view until one exists.
    if (editor) registerWithFrame(editor->getFrame());
}

ParamGroupController::~ParamGroupController()
{
    // Runs first so the parameter no longer holds a callback into this object once it is gone.
    stopObserving();
    // A frame that is being destroyed is no longer the editor's, and its
    // observer list is going with it.
    if (frame && editor && editor->getFrame() == frame) frame->unregisterMouseObserver(this);
}

void ParamGroupController::registerWithFrame(CFrame* newFrame)
{
    // A repeat call with the same frame returns here, so the frame never lists this observer
    // twice.
    if (!newFrame || newFrame == frame) return;
    frame = newFrame;
    frame->registerMouseObserver(this);
}

IControlListener* ParamGroupController::getControlListener(UTF8StringPtr /*controlTagName*/)
{
    // Goes through IController so the editor is handed out as the listener its controls already
    // use.
    return editor ? static_cast<IController*>(editor) : nullptr;
}

CView* ParamGroupController::verifyView(CView* view, const UIAttributes& attributes,
                                        const IUIDescription* description)
{
    // A view with a sub-controller attribute is handled only here; a value other than the group's
    // name leaves the container unchanged.
    if (const std::string* subController = attributes.getAttributeValue(kSubControllerAttribute))
    {
        if (*subController == kGroupControllerName) container = view;
    }
    else if (auto* knob = dynamic_cast<CKnob*>(view))
    {
        tag = static_cast<Vst::ParamID>(knob->getTag());
        // A knob's name replaces whatever name an earlier menu or button set.
        name = getGroupName(tag);
        units = getParameterUnits(tag);
        // A label verified before the knob still shows the final name.
        if (label) label->setText(name);
    }
    else if (dynamic_cast<COptionMenu*>(view) || dynamic_cast<CSegmentButton*>(view) ||
             dynamic_cast<CAnimKnob*>(view))
    {
        // These controls leave `tag` alone, so only a knob chooses the parameter the hover shows.
        // Units come from whichever control was verified last.
        const auto controlTag = static_cast<Vst::ParamID>(static_cast<CControl*>(view)->getTag());
        if (name.empty()) name = getGroupName(controlTag);
        units = getParameterUnits(controlTag);
        if (label) label->setText(name);
    }
    else if (auto* textLabel = dynamic_cast<CTextLabel*>(view))
    {
        // Shows the name known so far, which may be empty until the knob arrives.
        label = textLabel;
        label->setText(name);
    }
    if (editor && !frame) registerWithFrame(editor->getFrame());
    // Every view goes on to the editor, so its controls are still bound to their parameters.
    return editor ? editor->verifyView(view, attributes, description) : view;
}

IController* ParamGroupController::createSubController(UTF8StringPtr subName,
                                                       const IUIDescription* /*description*/)
{
    // A null or different name yields null.
    if (!subName || std::strcmp(subName, kDisplayControllerName) != 0) return nullptr;
    return new ParamDisplayController(editController, editor, lookup);
}

void ParamGroupController::onMouseEntered(CView* view, CFrame* /*frame*/)
{
    // The frame reports every view the mouse enters. Only the container counts, and an existing
    // observer means a change is already being followed, so a second dependent is never added.
    if (view != container || observer) return;
    // An empty lookup, or a tag that finds no parameter, leaves the label showing the name.
    Vst::Parameter* parameter = lookup ? lookup(tag) : nullptr;
    if (!parameter) return;
    observer =
        owned(new Dependent([this](FUnknown* changed, int32) { parameterChanged(changed); }));
    parameter->addDependent(observer);
    // Shows the value at once instead of waiting for the first change.
    showParameterValue(parameter);
}

void ParamGroupController::onMouseExited(CView* view, CFrame* /*frame*/)
{
    if (view != container) return;
    stopObserving();
    if (label)
    {
        label->setText(name);
        label->invalid();
    }
}

void ParamGroupController::stopObserving()
{
    if (!observer) return;
    // The parameter is found again by tag, because only the observer was kept.
    Vst::Parameter* parameter = lookup ? lookup(tag) : nullptr;
    // Without the parameter the observer must stay: the update handler may
    // still hold it.
    if (!parameter) return;
    parameter->removeDependent(observer);
    observer = nullptr;
}

void ParamGroupController::parameterChanged(FUnknown* changedUnknown)
{
    // Notifications that are not from a Parameter are ignored.
    if (auto* parameter = Vantle::changedParameter<Vst::Parameter>(changedUnknown))
        showParameterValue(parameter);
}

std::string ParamGroupController::getGroupName(Vst::ParamID id) const
{
    // A map entry wins over the title. Example: with {5: "Drive"} tag 5 reads "DRIVE". An unmapped
    // tag that is not a host parameter reads "".
    if (auto found = nameMap.find(id); found != nameMap.end()) return toUpperAscii(found->second);
    return toUpperAscii(getParameterInfoTitle(editController, id));
}

std::string ParamGroupController::getParameterUnits(Vst::ParamID id) const
{
    return getParameterInfoUnits(editController, id);
}

void ParamGroupController::showParameterValue(Vst::Parameter* parameter)
{
    if (!parameter || !label) return;
    // Zeroed, so a toString that writes nothing leaves an empty value text.
    Vst::String128 valueText{};
    parameter->toString(parameter->getNormalized(), valueText);
    // Example: value text "440" and units "Hz" give "440 Hz". Empty units leave a trailing space:
    // "440 ".
    label->setText(VstImpl::toUtf8(valueText) + " " + units);
    label->invalid();
}

} // namespace VSTGUI
