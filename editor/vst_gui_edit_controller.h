#pragma once

// The edit controller the factory creates: the host-facing controller plus
// the editor. It opens the editor from the module's UI description, keeps the
// UI-only parameters the editor's tabs and zoom menu bind to, applies the
// zoom to every open editor and stores it in the preferences, and builds the
// sub-controllers the description names. [ui] Every method runs on the host's
// UI thread.

#include "plugin/edit_controller.h"

#include "gui/plugin-bindings/vst3_editor_delegate.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <string_view>
#include <vector>

namespace Vantle
{

class VstGuiEditController : public EditController, public VSTGUI::VST3EditorDelegate
{
public:
    VstGuiEditController();
    ~VstGuiEditController() override;

    // IPluginBase: the host controller's initialize, then the UI-only
    // parameters with the stored zoom; answers the first step's result.
    tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    // Stops following the zoom, then the host controller's terminate.
    tresult PLUGIN_API terminate() override;

    // IEditController: the editor for "editor", null for any other name.
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

    // Host-visible parameters first, then the UI-only ones.
    Steinberg::Vst::Parameter* getParameterObject(ParamID tag) override;
    // Edits of UI-only parameters stop here: the host has no such parameter.
    tresult beginEdit(ParamID tag) override;
    tresult performEdit(ParamID tag, ParamValue valueNormalized) override;
    tresult endEdit(ParamID tag) override;

    // An attached editor is zoomed whenever the zoom parameter changes; one that joins after
    // a change is asked for the new zoom at once.
    void editorAttached(Steinberg::Vst::EditorView* editor) override;
    void editorRemoved(Steinberg::Vst::EditorView* editor) override;

    // IDependent: a change of the zoom parameter asks every open editor for the
    // new zoom and stores the factor when one took it. When every host refused,
    // the parameter returns to the zoom in force and nothing is stored.
    void PLUGIN_API update(Steinberg::FUnknown* changedUnknown, Steinberg::int32 message) override;

    // VST3EditorDelegate
    void didOpen(VSTGUI::VST3Editor* editor) override;
    void willClose(VSTGUI::VST3Editor*) override {}
    // The host's parameter finder never names a UI-only parameter: the host
    // has no parameter of that tag.
    bool isPrivateParameter(const ParamID paramID) override;
    VSTGUI::IController* createSubController(VSTGUI::UTF8StringPtr name,
                                             const VSTGUI::IUIDescription* description,
                                             VSTGUI::VST3Editor* editor) override;

    // The label of the zoom step with exactly that factor, else "100%".
    static std::string_view getZoomFactorLabel(double factor);

    const std::vector<Steinberg::Vst::EditorView*>& getEditors() const { return editors; }

    OBJ_METHODS(VstGuiEditController, EditController)

private:
    void createUiParameters();
    void applyStoredZoom();
    // The zoom step the parameter selects, or a negative number when it
    // selects none.
    double currentZoomFactor() const;
    Steinberg::Vst::Parameter* zoomParameter() const;
    // Sets the zoom parameter to the editor's zoom in force, storing nothing.
    void showZoomInForce(const VSTGUI::VST3Editor& editor);

    Steinberg::Vst::ParameterContainer uiParameters;
    std::vector<Steinberg::Vst::EditorView*> editors; // not owned, in attach order
    bool observingZoom = false;
    bool showingZoomInForce = false;
};

} // namespace Vantle
