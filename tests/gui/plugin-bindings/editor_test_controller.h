/*
 * Gives editor tests an edit controller with three parameters in the SDK's host-visible container
 * (ids 1 to 3) and a zoom list kept apart in uiParameters, plus a component handler that logs each
 * edit as one line of text. getParameterObject looks in the host container first and then in
 * uiParameters, so the editor can still bind the kUiOnly tag, which isPrivateParameter marks. The
 * delegate callbacks append to events, and createSubController hands out a GroupController whose
 * destructor bumps subControllersDestroyed. A test can then check the order of the editor's calls
 * and its cleanup by reading those public fields.
 */
#pragma once

// An SDK edit controller for editor tests: a range, a list and a plain parameter the host
// sees, one list parameter only the editor finds, a sub-controller by name, and the delegate's
// calls recorded; with the host's component handler that records the edits.

#include "gui/lib/controller.h"
#include "gui/plugin-bindings/vst3_editor.h"
#include "gui/plugin-bindings/vst3_editor_delegate.h"
#include "tools/vsthost/host_object.h"

#include "public.sdk/source/vst/vsteditcontroller.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Vantle::Test
{

using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;
using VSTGUI::CControl;
using VSTGUI::IController;
using VSTGUI::IControlListener;
using VSTGUI::IUIDescription;
using VSTGUI::UTF8StringPtr;
using VSTGUI::VST3Editor;
using VSTGUI::VST3EditorDelegate;

// These ids are what the handler writes in its log lines, e.g. "begin 1" for kRange.
constexpr ParamID kRange = 1;
constexpr ParamID kList = 2;
constexpr ParamID kPlain = 3;
// A parameter only the editor knows, found through the controller's own lookup.
constexpr int32_t kUiOnly = -5;

// The host's side of the edits, one line each: "begin 1", "perform 1 0.250", "end 1".
class RecordingHandler final : public VstHost::HostObject<Steinberg::Vst::IComponentHandler>
{
public:
    // Each callback appends one line and reports success; the order of lines is the order the
    // editor called.
    Steinberg::tresult PLUGIN_API beginEdit(ParamID id) override
    {
        log.push_back("begin " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override
    {
        char line[64];
        // %u prints the unsigned id and %.3f the value, giving lines such as "perform 1 0.250".
        std::snprintf(line, sizeof line, "perform %u %.3f", id, value);
        log.emplace_back(line);
        // Starts at -1, below the 0..1 normalized range, so a test can tell that no edit has been
        // performed yet.
        lastValue = value;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(ParamID id) override
    {
        log.push_back("end " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override
    {
        return Steinberg::kResultOk;
    }

    std::vector<std::string> log;
    ParamValue lastValue = -1.;
};

// The sub-controller handed out for "Group"; it sends every control in its scope to the editor.
class GroupController final : public IController
{
public:
    // destroyed refers to TestController::subControllersDestroyed, so that controller must outlive
    // this one.
    GroupController(VST3Editor* editor, int& destroyed)
        : editor(editor)
        , destroyed(destroyed)
    {
    }
    ~GroupController() override { ++destroyed; }
    void valueChanged(CControl*) override {}
    // Like the product's sub-controllers: the editor binds the controls of its scope.
    IControlListener* getControlListener(UTF8StringPtr) override { return editor; }

    VST3Editor* editor;
    int& destroyed;
};

class TestController : public Steinberg::Vst::EditController, public VST3EditorDelegate
{
public:
    TestController()
    {
        // A range of 20 to 20000 Hz, which the host sees normalized to 0..1.
        parameters.addParameter(
            new Steinberg::Vst::RangeParameter(STR16("Cutoff"), kRange, STR16("Hz"), 20., 20000.));
        auto* list = new Steinberg::Vst::StringListParameter(STR16("Wave"), kList);
        for (const auto* entry : {STR16("Saw"), STR16("Square"), STR16("Sine"), STR16("Noise")})
            list->appendString(entry);
        parameters.addParameter(list);
        // A continuous parameter (step count 0) with default 0.5, flags 0 and no unit.
        parameters.addParameter(STR16("Drive"), nullptr, 0, 0.5, 0, kPlain);
        // -5 cast to the unsigned ParamID wraps to a large id; isPrivateParameter applies the same
        // cast, so the two match.
        auto* zoom =
            new Steinberg::Vst::StringListParameter(STR16("Zoom"), static_cast<ParamID>(kUiOnly));
        for (const auto* entry : {STR16("100%"), STR16("150%"), STR16("200%")})
            zoom->appendString(entry);
        uiParameters.addParameter(zoom);
    }

    // Host parameters first; only an id missing there falls back to uiParameters.
    Steinberg::Vst::Parameter* getParameterObject(ParamID tag) override
    {
        if (auto* parameter = EditController::getParameterObject(tag)) return parameter;
        return uiParameters.getParameter(tag);
    }

    IController* createSubController(UTF8StringPtr name, const IUIDescription*,
                                     VST3Editor* editor) override
    {
        // Any name other than "Group" gets nullptr, so no sub-controller is made.
        if (std::string_view(name) != "Group") return nullptr;
        return new GroupController(editor, subControllersDestroyed);
    }
    void editorAttached(Steinberg::Vst::EditorView*) override { events.push_back("attached"); }
    void editorRemoved(Steinberg::Vst::EditorView*) override { events.push_back("removed"); }
    bool isPrivateParameter(const ParamID id) override
    {
        return id == static_cast<ParamID>(kUiOnly);
    }
    // Records whether the editor already had a frame when the delegate was told it opened.
    void didOpen(VST3Editor* editor) override
    {
        events.push_back(editor->getFrame() ? "open" : "open without frame");
    }
    void willClose(VST3Editor* editor) override
    {
        events.push_back(editor->getFrame() ? "close" : "close without frame");
    }

    Steinberg::Vst::ParameterContainer uiParameters;
    std::vector<std::string> events;
    int subControllersDestroyed = 0;
};

} // namespace Vantle::Test
