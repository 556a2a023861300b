/*
 * Implements the host-facing controller and its editor delegate. initialize builds the UI-only
 * parameter container once, registers this object as a dependent of the zoom parameter and applies
 * any zoom stored in the preferences; terminate and the destructor undo that registration. Editors
 * made by createView take the current zoom before they attach, and editorAttached lists them so
 * that update can push each later zoom change to every listed editor. The factor is saved only
 * when at least one editor accepted it; otherwise showZoomInForce resets the parameter, and while
 * showingZoomInForce is set, update ignores zoom changes. Edit calls and lookups keep UI-only tags
 * away from the host, and createSubController maps description names to sub-controllers.
 */
#include "editor/vst_gui_edit_controller.h"

#include "editor/display_value_controller.h"
#include "editor/param_display_controller.h"
#include "editor/param_group_controller.h"
#include "editor/pattern_controller.h"
#include "editor/preferences_controller.h"
#include "editor/product_info_controller.h"
#include "editor/ui_parameters.h"
#include "editor/version_controller.h"
#include "editor/view_switch_controller.h"
#include "editor/zoom_factors.h"
#include "parameter/component_ids.h"
#include "plugin/audio_component.h"
#include "plugin/plugin_ids.h"
#include "vst/string128.h"

#include "gui/lib/frame.h"
#include "gui/plugin-bindings/vst3_editor.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace Vantle
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using Tolvek::Parameter::makeTag;
namespace ComponentId = Tolvek::Parameter::ComponentId;

namespace
{

// createView answers only this view name; the template and description file name the layout the
// VST3Editor loads.
constexpr const char* kEditorViewName = "editor";
constexpr const char* kEditorTemplate = "Editor";
constexpr const char* kDescriptionFile = "vantle_desktop.uidesc";

// Section and key under which update saves an accepted zoom factor and applyStoredZoom reads it
// back.
constexpr const char* kPreferencesSection = "editor";
constexpr const char* kZoomFactorKey = "zoomFactor";

// The step sequencer's row layout follows these two.
constexpr ParamID kStepSeqLengthTag = makeTag(67, ComponentId::kStepSeq);
constexpr ParamID kStepSeqModeTag = makeTag(68, ComponentId::kStepSeq);

// Groups whose parameter's title is too long or too vague for the panel. Made afresh for each
// group rather than kept in a static, which a host opening an editor late in its exit would
// find destroyed.
VSTGUI::ParamGroupNameMap groupNames()
{
    // Keys are tags built by makeTag from a parameter index and a component id; values are the
    // titles the group controller shows instead of the parameter's own.
    return {
        {makeTag(0, ComponentId::kFilterEnvToCutoff), "ENVAMT"},
        {makeTag(0, ComponentId::kKeyTrackToCutoff), "KEYTRK"},
        {makeTag(0, ComponentId::kVelocityToAmpVolume), "VELAMT"},
        {makeTag(4, ComponentId::kModMatrix), "TIME"},
        {makeTag(2, ComponentId::kModMatrix), "RANGE"},
    };
}

// Null in gives null out; otherwise FCast's result, which is null when the parameter is not a C.
template <class C>
C* parameterAs(Parameter* parameter)
{
    return parameter ? FCast<C>(parameter) : nullptr;
}

// Depth-first, pre-order walk: the view itself, then each child of a container recursively; a null
// view visits nothing.
void forEachView(VSTGUI::CView* view, const std::function<void(VSTGUI::CView*)>& visit)
{
    if (!view) return;
    visit(view);
    if (VSTGUI::CViewContainer* container = view->asViewContainer())
        container->forEachChild([&](VSTGUI::CView* child) { forEachView(child, visit); });
}

} // namespace

VstGuiEditController::VstGuiEditController() = default;

VstGuiEditController::~VstGuiEditController()
{
    // A host that never called terminate must not leave this object in the
    // update handler's lists.
    if (observingZoom)
        if (Parameter* zoom = zoomParameter()) zoom->removeDependent(this);
}

// createUiParameters runs even when the base initialize failed; an exception from it answers
// kOutOfMemory whatever the base returned, otherwise the base result is passed on.
tresult PLUGIN_API VstGuiEditController::initialize(FUnknown* context)
{
    const tresult result = EditController::initialize(context);
    try
    {
        createUiParameters();
    }
    catch (...)
    {
        return kOutOfMemory;
    }
    return result;
}

tresult PLUGIN_API VstGuiEditController::terminate()
{
    // Clearing the flag here keeps the destructor from removing the dependent a second time.
    if (observingZoom)
    {
        if (Parameter* zoom = zoomParameter()) zoom->removeDependent(this);
        observingZoom = false;
    }
    return EditController::terminate();
}

void VstGuiEditController::createUiParameters()
{
    // A repeated initialize keeps the parameters (an open editor may hold
    // them) and only takes up observing again.
    if (uiParameters.getParameterCount() == 0) addUiParameters(uiParameters);
    // The flag keeps a repeated initialize from adding this object as a dependent twice.
    if (Parameter* zoom = zoomParameter(); zoom && !observingZoom)
    {
        zoom->addDependent(this);
        observingZoom = true;
    }
    // Runs on every initialize, so the stored zoom is also reapplied after a repeated initialize.
    applyStoredZoom();
}

// The stored factor is turned into a label and parsed by the parameter, so the normalized value
// comes from the parameter's own step list. A missing preferences object, key or parameter, or an
// unparseable label, leaves the zoom unchanged. A stored 1.1 matches no step and yields "100%".
void VstGuiEditController::applyStoredZoom()
{
    double stored = 0.;
    if (!preferences || !preferences->getNumber(kPreferencesSection, kZoomFactorKey, stored))
        return;
    Parameter* zoom = zoomParameter();
    if (!zoom) return;
    String128 label{};
    VstImpl::copyToString128(getZoomFactorLabel(stored), label);
    ParamValue normalized = 0.;
    if (zoom->fromString(label, normalized)) zoom->setNormalized(normalized);
}

Parameter* VstGuiEditController::zoomParameter() const
{
    return uiParameters.getParameter(kZoomFactorTag);
}

std::string_view VstGuiEditController::getZoomFactorLabel(double factor)
{
    return Vantle::getZoomFactorLabel(factor);
}

// The plain value is the step index, truncated: a plain value of 2.0 gives index 2 and factor 1.5.
// A negative or NaN plain value (the negated >= test also rejects NaN), or an index past the
// table, gives -1.
double VstGuiEditController::currentZoomFactor() const
{
    Parameter* zoom = zoomParameter();
    if (!zoom) return -1.;
    const double plain = zoom->toPlain(zoom->getNormalized());
    if (!(plain >= 0.)) return -1.;
    const auto index = static_cast<size_t>(plain);
    if (index >= zoomFactors.size()) return -1.;
    return static_cast<double>(zoomFactors[index].factor);
}

// A null name, any other name, or an exception while constructing the editor all yield null.
IPlugView* PLUGIN_API VstGuiEditController::createView(FIDString name)
{
    if (!name || std::strcmp(name, kEditorViewName) != 0) return nullptr;
    try
    {
        auto* editor = new VSTGUI::VST3Editor(this, kEditorTemplate, kDescriptionFile);
        // Not attached yet, the editor takes the zoom at once: a host opens its window at the
        // size getSize answers and needs no resize after attaching.
        if (const double factor = currentZoomFactor(); factor > 0.) editor->setZoomFactor(factor);
        return editor;
    }
    catch (...)
    {
        return nullptr;
    }
}

Parameter* VstGuiEditController::getParameterObject(ParamID tag)
{
    // A host-visible parameter shadows a UI-only one with the same tag.
    if (Parameter* parameter = EditController::getParameterObject(tag)) return parameter;
    return uiParameters.getParameter(tag);
}

tresult VstGuiEditController::beginEdit(ParamID tag)
{
    if (isUiParameterTag(tag)) return kResultOk;
    return EditController::beginEdit(tag);
}

tresult VstGuiEditController::performEdit(ParamID tag, ParamValue valueNormalized)
{
    if (isUiParameterTag(tag)) return kResultOk;
    return EditController::performEdit(tag, valueNormalized);
}

tresult VstGuiEditController::endEdit(ParamID tag)
{
    if (isUiParameterTag(tag)) return kResultOk;
    return EditController::endEdit(tag);
}

void VstGuiEditController::editorAttached(EditorView* editor)
{
    // The editor is listed before it is zoomed so that later updates reach it; only a VST3Editor
    // with a valid factor is asked.
    if (!editor) return;
    editors.push_back(editor);
    // The editor took the zoom when it was made; a change since then, which the loop of update
    // did not reach, is asked of its host now.
    const double factor = currentZoomFactor();
    auto* vst3Editor = dynamic_cast<VSTGUI::VST3Editor*>(editor);
    if (vst3Editor && factor > 0. && !vst3Editor->setZoomFactor(factor))
        showZoomInForce(*vst3Editor);
}

void VstGuiEditController::editorRemoved(EditorView* editor)
{
    // Only the first matching entry is erased; an editor that is not listed is ignored.
    if (auto found = std::find(editors.begin(), editors.end(), editor); found != editors.end())
        editors.erase(found);
}

void PLUGIN_API VstGuiEditController::update(FUnknown* changedUnknown, int32 message)
{
    auto* changed = changedUnknown ? FCast<Parameter>(changedUnknown) : nullptr;
    // Notifications about anything other than the zoom parameter go to the base class unchanged.
    if (!changed || changed->getInfo().id != kZoomFactorTag)
    {
        EditController::update(changedUnknown, message);
        return;
    }
    const double factor = currentZoomFactor();
    // A value that selects no step, or a change made by showZoomInForce, is neither applied nor
    // stored.
    if (factor <= 0. || showingZoomInForce) return;
    // A host may remove (and release) an editor while it is asked to resize.
    const std::vector<IPtr<EditorView>> asked(editors.begin(), editors.end());
    VSTGUI::VST3Editor* refused = nullptr;
    bool taken = false;
    for (const IPtr<EditorView>& view : asked)
    {
        auto* editor = dynamic_cast<VSTGUI::VST3Editor*>(view.get());
        // The snapshot's references keep each editor alive through the loop, and the find check
        // skips any editor removed from the list meanwhile.
        if (!editor || std::find(editors.begin(), editors.end(), view.get()) == editors.end())
            continue;
        if (editor->setZoomFactor(factor))
            taken = true;
        else if (!refused)
            refused = editor;
    }
    // With no editors open, taken stays false and refused stays null, so nothing is stored or
    // reset; when none accepted, the parameter follows the first editor that refused.
    if (taken && preferences)
    {
        preferences->setNumber(kPreferencesSection, kZoomFactorKey, factor);
        preferences->save();
    }
    else if (!taken && refused)
        showZoomInForce(*refused);
}

// Uses the same label round trip as applyStoredZoom, but with the editor's actual zoom; the flag
// brackets setNormalized so that an update arriving while it is set returns early.
void VstGuiEditController::showZoomInForce(const VSTGUI::VST3Editor& editor)
{
    Parameter* zoom = zoomParameter();
    if (!zoom) return;
    String128 label{};
    VstImpl::copyToString128(getZoomFactorLabel(editor.getZoomFactor()), label);
    ParamValue normalized = 0.;
    if (!zoom->fromString(label, normalized)) return;
    showingZoomInForce = true;
    zoom->setNormalized(normalized);
    showingZoomInForce = false;
}

void VstGuiEditController::didOpen(VSTGUI::VST3Editor* editor)
{
    // Sub-controllers made before the editor had its frame register now.
    VSTGUI::CFrame* frame = editor ? editor->getFrame() : nullptr;
    forEachView(frame,
                [frame](VSTGUI::CView* view)
                {
                    VSTGUI::IControlListener* controller = view->getController();
                    if (auto* group = dynamic_cast<VSTGUI::ParamGroupController*>(controller))
                        group->registerWithFrame(frame);
                    else if (auto* display =
                                 dynamic_cast<VSTGUI::DisplayValueController*>(controller))
                        display->registerWithFrame(frame);
                });
}

bool VstGuiEditController::isPrivateParameter(const ParamID paramID)
{
    return isUiParameterTag(paramID);
}

VSTGUI::IController*
VstGuiEditController::createSubController(VSTGUI::UTF8StringPtr name,
                                          const VSTGUI::IUIDescription* /*description*/,
                                          VSTGUI::VST3Editor* editor)
{
    // Names must match exactly, and a null or unknown name yields null. Parameters reach the
    // constructors through parameterAs, so a missing or differently typed parameter arrives as
    // null; lookup searches host parameters first, then UI-only ones.
    if (!name) return nullptr;
    const std::string_view wanted(name);
    auto lookup = [this](ParamID tag) { return getParameterObject(tag); };
    auto* self = static_cast<IEditController*>(this);

    if (wanted == "ProductInfoController")
        return new VSTGUI::ProductInfoController(
            {kVendor, kProductName, kProcessorVersion, kVendorUrl, kDirectoryPageUrl});
    if (wanted == "ViewSwitchController")
        return new ViewSwitchController(
            parameterAs<StringListParameter>(uiParameters.getParameter(kDisplayTabTag)));
    // The step sequencer's length and mode come from the host-visible container, not the UI-only
    // one.
    if (wanted == "PatternController")
        return new VSTGUI::PatternController(
            parameterAs<RangeParameter>(parameters.getParameter(kStepSeqLengthTag)),
            parameterAs<RangeParameter>(parameters.getParameter(kStepSeqModeTag)), editor);
    if (wanted == "ParamGroupController")
        return new VSTGUI::ParamGroupController(self, editor, lookup, groupNames());
    if (wanted == "ParamDisplayController")
        return new VSTGUI::ParamDisplayController(self, editor, lookup);
    if (wanted == "VersionController") return new VersionController(kProcessorVersion);
    // The editor is passed as parameter finder only when it is non-null.
    if (wanted == "DisplayValueController")
        return new VSTGUI::DisplayValueController(
            self, editor ? static_cast<VSTGUI::IParameterFinder*>(editor) : nullptr, editor);
    if (wanted == "PreferencesController")
        return new VSTGUI::PreferencesController(
            parameterAs<StringListParameter>(uiParameters.getParameter(kZoomFactorTag)));
    return nullptr;
}

} // namespace Vantle
