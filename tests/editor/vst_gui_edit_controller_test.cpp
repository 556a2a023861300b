/*
 * Tests VstGuiEditController through EditorControllerRig, which is given a preferences file's text
 * and can report that text back. The tests cover the split between the 193 host parameters and the
 * UI-only ones, and the fact that edits of UI-only parameters are kept from the component handler.
 * They also cover creating editors by exact name and the zoom step: it is read from preferences,
 * applied to attached editors and stored on change, and it sets the size a new editor reports.
 * Further tests check attach order, the state after terminate, mouse-watching groups and
 * sub-controller construction. OpenEditor gives the tests a real VST3Editor whose description
 * holds one zoom menu.
 */
#include "editor/vst_gui_edit_controller.h"

#include "editor/display_value_controller.h"
#include "editor/editor_resources.h"
#include "editor/param_display_controller.h"
#include "editor/param_group_controller.h"
#include "editor/pattern_controller.h"
#include "editor/preferences_controller.h"
#include "editor/product_info_controller.h"
#include "editor/ui_parameters.h"
#include "editor/version_controller.h"
#include "editor/view_switch_controller.h"
#include "tests/editor/editor_controller_rig.h"
#include "tests/editor/fake_description.h"
#include "tests/editor/update_handler_scope.h"
#include "tests/support/vst/recording_component_handler.h"

#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/frame.h"
#include "gui/uidescription/ui_attributes.h"
#include "gui/plugin-bindings/vst3_editor.h"

#include "pluginterfaces/base/smartpointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// Tags used as they stand: 0x2000D resolves to a parameter object, 13 does not, and the last two
// are observed by the pattern sub-controller.
constexpr ParamID kVoiceSustain = 0x2000D;
constexpr ParamID kVoicePolyphony = 13;
constexpr ParamID kStepSeqLength = 0x43002C;
constexpr ParamID kStepSeqMode = 0x44002C;

using Controller = EditorControllerRig;

// An editor of the controller over a description of one zoom menu bound to
// the zoom parameter, opened offscreen.
struct OpenEditor
{
    // The fake description builds a five-entry option menu tagged with the zoom tag and takes its
    // listener from the controller hooks. It runs verifyView on the menu so the controller can
    // bind it, then the editor is opened and must succeed.
    explicit OpenEditor(VstGuiEditController& controller)
        : editor(owned(new VST3Editor(
              std::make_shared<FakeDescription>(
                  [](CViewContainer& root, IController& hooks, const IUIDescription& description)
                  {
                      auto* menu = new COptionMenu(CRect(0, 0, 60, 20), nullptr,
                                                   static_cast<int32_t>(kZoomFactorTag));
                      for (const char* label : {"100%", "125%", "150%", "175%", "200%"})
                          menu->addEntry(label);
                      menu->setListener(hooks.getControlListener(nullptr));
                      root.addView(menu);
                      UIAttributes none;
                      hooks.verifyView(menu, none, &description);
                  }),
              &controller, "Editor")))
    {
        EXPECT_TRUE(editor->open());
    }

    IPtr<VST3Editor> editor;
};

TEST(VstGuiEditController, InitializeSelectsTheStoredZoomStep)
{
    struct Case
    {
        const char* name;
        const char* file;
        const char* shown;
        double normalized;
    };
    // With five steps, step k normalizes to k/4. 1.75 is step 3, giving 0.75. The integer 2 is
    // step 4, giving 1.0. 1.3 and an absent value both fall to step 0.
    const Case cases[] = {
        {"in_table", R"({"editor":{"zoomFactor":1.75}})", "175%", 0.75},
        {"integer", R"({"editor":{"zoomFactor":2}})", "200%", 1.0},
        {"not_in_table", R"({"editor":{"zoomFactor":1.3}})", "100%", 0.0},
        {"absent", "{}\n", "100%", 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controller rig(c.file);
        EXPECT_EQ(rig.valueText(kZoomFactorTag), c.shown);
        EXPECT_DOUBLE_EQ(rig.parameter(kZoomFactorTag)->getNormalized(), c.normalized);
        // Reading the preference writes nothing back.
        EXPECT_EQ(rig.preferencesFile(), c.file);
    }
}

TEST(VstGuiEditController, FindsHostParametersThenUiOnlyOnesAndHidesTheLatterFromTheHost)
{
    Controller rig;
    // The loop below finds no UI tag among these 193 indices, so the count covers host parameters
    // only, even though getParameterObject still finds the UI ones.
    EXPECT_EQ(rig.controller->getParameterCount(), 193);
    Parameter* zoom = rig.controller->getParameterObject(kZoomFactorTag);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(VstImpl::toUtf8(zoom->getInfo().title), "ZoomFactor");
    ASSERT_NE(rig.controller->getParameterObject(kVoiceSustain), nullptr);
    EXPECT_EQ(rig.controller->getParameterObject(kVoiceSustain)->getInfo().id, kVoiceSustain);
    // Tag 13 has no parameter object, so a lookup must return null rather than a near match.
    EXPECT_EQ(rig.controller->getParameterObject(kVoicePolyphony), nullptr);

    for (int32 i = 0; i < rig.controller->getParameterCount(); ++i)
    {
        ParameterInfo info{};
        ASSERT_EQ(rig.controller->getParameterInfo(i, info), kResultOk);
        EXPECT_FALSE(isUiParameterTag(info.id)) << i;
    }
    // UI-only tags are reported as private, while host tags such as kVoiceSustain are not.
    EXPECT_TRUE(rig.controller->isPrivateParameter(kDisplayTabTag));
    EXPECT_FALSE(rig.controller->isPrivateParameter(kVoiceSustain));

    // The editor changes them through the controller like any parameter.
    EXPECT_EQ(rig.controller->setParamNormalized(kDisplayTabTag, 1.0), kResultOk);
    EXPECT_EQ(rig.controller->getParamNormalized(kDisplayTabTag), 1.0);
}

TEST(VstGuiEditController, EditsOfUiOnlyParametersNeverReachTheHost)
{
    Controller rig;
    RecordingComponentHandler handler;
    rig.controller->setComponentHandler(&handler);
    // Every begin, perform and end call on a UI-only tag still returns kResultOk, yet nothing is
    // recorded.
    for (ParamID tag : {kDisplayTabTag, kEnvTabTag, kZoomFactorTag})
    {
        EXPECT_EQ(rig.controller->beginEdit(tag), kResultOk);
        EXPECT_EQ(rig.controller->performEdit(tag, 1.0), kResultOk);
        EXPECT_EQ(rig.controller->endEdit(tag), kResultOk);
    }
    EXPECT_TRUE(handler.records().empty());
    rig.controller->beginEdit(kVoiceSustain);
    rig.controller->performEdit(kVoiceSustain, 1.0);
    rig.controller->endEdit(kVoiceSustain);
    // One host parameter's begin, perform and end make three records.
    EXPECT_EQ(handler.records().size(), 3u);
    // The handler is a local declared after the rig, so it is destroyed first; detaching it
    // beforehand leaves the controller with no handler to call.
    rig.controller->setComponentHandler(nullptr);
}

TEST(VstGuiEditController, CreatesTheEditorOnlyForItsExactName)
{
    Controller rig;
    IPtr<IPlugView> view = owned(rig.controller->createView("editor"));
    EXPECT_NE(view, nullptr);
    // The name must match exactly, so a different case, an added suffix, a prefix and an empty
    // name are all rejected.
    for (const char* name : {"Editor", "editor2", "edit", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(rig.controller->createView(name), nullptr);
    }
    EXPECT_EQ(rig.controller->createView(nullptr), nullptr);
}

TEST(VstGuiEditController, ChoosingAZoomStepZoomsTheOpenEditorAndStoresIt)
{
    Controller rig;
    OpenEditor open(*rig.controller);
    rig.controller->editorAttached(open.editor);

    // Normalized 0.5 on five steps is step 2, which is 150%, so the editor zooms to 1.5 and the
    // factor is written to preferences.
    rig.controller->setParamNormalized(kZoomFactorTag, 0.5); // "150%"
    EXPECT_DOUBLE_EQ(open.editor->getZoomFactor(), 1.5);
    EXPECT_EQ(rig.preferencesFile(), R"({"editor":{"zoomFactor":1.5}})");

    // Once removed, the editor is neither zoomed nor the factor stored.
    rig.controller->editorRemoved(open.editor);
    // Once the editor is removed, choosing 200% neither zooms it nor rewrites the stored 1.5.
    rig.controller->setParamNormalized(kZoomFactorTag, 1.0);
    EXPECT_DOUBLE_EQ(open.editor->getZoomFactor(), 1.5);
    EXPECT_EQ(rig.preferencesFile(), R"({"editor":{"zoomFactor":1.5}})");
}

TEST(VstGuiEditController, ANewlyAttachedEditorTakesTheStoredZoom)
{
    Controller rig(R"({"editor":{"zoomFactor":1.5}})");
    OpenEditor open(*rig.controller);
    // Before it is attached, the editor stays at 1.0 even though 1.5 is stored.
    EXPECT_DOUBLE_EQ(open.editor->getZoomFactor(), 1.0);
    rig.controller->editorAttached(open.editor);
    EXPECT_DOUBLE_EQ(open.editor->getZoomFactor(), 1.5);
    rig.controller->editorRemoved(open.editor);
}

TEST(VstGuiEditController, ANewEditorAnswersTheSizeOfTheZoomInForceBeforeItIsAttached)
{
    // The module's own description, 960 x 600 at 100 %.
    registerEditorResources();
    struct Case
    {
        const char* name;
        const char* file;
        int width, height;
    };
    // The base size is 960 x 600, so a stored 1.5 gives 1440 x 900. The stored factor 1.3 is not a
    // step and leaves the size at 100%, as does an empty file.
    const Case cases[] = {
        {"stored_step", R"({"editor":{"zoomFactor":1.5}})", 1440, 900},
        {"stored_factor_not_a_step", R"({"editor":{"zoomFactor":1.3}})", 960, 600},
        {"nothing_stored", "{}\n", 960, 600},
    };
    auto sizeOf = [](IPlugView* view)
    {
        ViewRect size;
        EXPECT_EQ(view->getSize(&size), kResultTrue);
        return std::pair(size.getWidth(), size.getHeight());
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controller rig(c.file);
        IPtr<IPlugView> first = owned(rig.controller->createView("editor"));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(sizeOf(first), std::pair(c.width, c.height));
        // A second editor while the first is open, before and after a zoom step is chosen.
        auto* firstEditor = static_cast<VST3Editor*>(first.get());
        ASSERT_TRUE(firstEditor->open());
        rig.controller->editorAttached(firstEditor);
        IPtr<IPlugView> second = owned(rig.controller->createView("editor"));
        // The second editor, created while the first is open, still reports the stored zoom.
        EXPECT_EQ(sizeOf(second), std::pair(c.width, c.height));
        // Normalized 1.0 is 200%, so the third editor must report 1920 x 1200.
        rig.controller->setParamNormalized(kZoomFactorTag, 1.0); // "200%"
        IPtr<IPlugView> third = owned(rig.controller->createView("editor"));
        EXPECT_EQ(sizeOf(third), std::pair(1920, 1200));
        // The first editor is removed from the controller before it is closed.
        rig.controller->editorRemoved(firstEditor);
        firstEditor->close();
    }
    unregisterEditorResources();
}

TEST(VstGuiEditController, KeepsTheOpenEditorsInAttachOrder)
{
    Controller rig;
    OpenEditor first(*rig.controller);
    OpenEditor second(*rig.controller);
    rig.controller->editorAttached(first.editor);
    rig.controller->editorAttached(second.editor);
    OpenEditor stranger(*rig.controller);
    // Removing an editor that was never attached leaves the two attached ones in place.
    rig.controller->editorRemoved(stranger.editor);
    EXPECT_EQ(rig.controller->getEditors().size(), 2u);
    rig.controller->editorRemoved(first.editor);
    ASSERT_EQ(rig.controller->getEditors().size(), 1u);
    // After the first editor is removed, the one that remains is the second.
    EXPECT_EQ(rig.controller->getEditors()[0], second.editor.get());
    rig.controller->editorRemoved(second.editor);
}

TEST(VstGuiEditController, AfterTerminateTheZoomIsNoLongerFollowed)
{
    Controller rig;
    OpenEditor open(*rig.controller);
    rig.controller->editorAttached(open.editor);
    Parameter* zoom = rig.parameter(kZoomFactorTag);
    const size_t observing = dependentsOf(zoom);
    rig.terminate();
    // terminate removes exactly one dependent from the zoom parameter.
    EXPECT_EQ(dependentsOf(zoom), observing - 1);
    // This zoom change comes after terminate, so the editor stays at 1.0 and the preferences file
    // keeps its starting "{}\n".
    zoom->setNormalized(1.0);
    EXPECT_DOUBLE_EQ(open.editor->getZoomFactor(), 1.0);
    EXPECT_EQ(rig.preferencesFile(), "{}\n");
    rig.controller->editorRemoved(open.editor);
}

TEST(VstGuiEditController, GroupsMadeBeforeTheEditorHadItsFrameWatchTheMouseOnceItOpens)
{
    Controller rig;
    OpenEditor open(*rig.controller);
    CFrame* frame = open.editor->getFrame();
    // The container covers x 100 to 200 and y 50 to 100, so the point (150, 75) is inside it and
    // (10, 10) is outside.
    auto* container = new CViewContainer(CRect(100, 50, 200, 100));
    auto* label = new CTextLabel(CRect(0, 30, 100, 50));
    container->addView(label);
    frame->addView(container);
    // The group looks parameters up through the controller and is given an empty name map.
    auto group = std::make_unique<ParamGroupController>(
        rig.controller.get(), nullptr,
        [&](ParamID tag) { return rig.controller->getParameterObject(tag); }, ParamGroupNameMap{});
    UIAttributes attributes;
    attributes.setAttribute("sub-controller", "ParamGroupController");
    auto* knob = new CKnob(CRect(0, 0, 20, 20), nullptr, 6);
    container->addView(knob);
    group->verifyView(knob, UIAttributes(), nullptr);
    group->verifyView(label, UIAttributes(), nullptr);
    // The knob with tag 6 and the label are verified before the container that carries the
    // sub-controller attribute.
    group->verifyView(container, attributes, nullptr);
    // The container takes ownership of the group.
    container->setController(std::move(group));

    frame->platformOnMouseMoved(CPoint(150, 75), {});
    // Before didOpen, hovering over the container leaves the label showing "CUTOFF" rather than a
    // value.
    EXPECT_EQ(label->getText(), "CUTOFF");
    frame->platformOnMouseMoved(CPoint(10, 10), {});
    rig.controller->didOpen(open.editor);
    frame->platformOnMouseMoved(CPoint(150, 75), {});
    // After didOpen, the same hover shows parameter 6's value text followed by " Hz".
    EXPECT_EQ(label->getText(), rig.valueText(6) + " Hz");
    frame->platformOnMouseMoved(CPoint(10, 10), {});
}

TEST(VstGuiEditController, BuildsTheSubControllersTheDescriptionNames)
{
    Controller rig;
    OpenEditor open(*rig.controller);
    auto make = [&](const char* name)
    {
        // Each result is wrapped in a unique_ptr, so a sub-controller is deleted as soon as its
        // check is done.
        return std::unique_ptr<IController>(
            rig.controller->createSubController(name, nullptr, open.editor));
    };
    EXPECT_NE(dynamic_cast<ProductInfoController*>(make("ProductInfoController").get()), nullptr);
    EXPECT_NE(dynamic_cast<ViewSwitchController*>(make("ViewSwitchController").get()), nullptr);
    EXPECT_NE(dynamic_cast<ParamGroupController*>(make("ParamGroupController").get()), nullptr);
    EXPECT_NE(dynamic_cast<ParamDisplayController*>(make("ParamDisplayController").get()), nullptr);
    EXPECT_NE(dynamic_cast<VersionController*>(make("VersionController").get()), nullptr);
    EXPECT_NE(dynamic_cast<DisplayValueController*>(make("DisplayValueController").get()), nullptr);
    EXPECT_NE(dynamic_cast<PreferencesController*>(make("PreferencesController").get()), nullptr);
    // An unknown name, a lower-case spelling and an empty name yield no sub-controller, and a null
    // name likewise yields null.
    for (const char* name : {"NoSuchController", "patterncontroller", ""})
        EXPECT_EQ(make(name), nullptr) << name;
    EXPECT_EQ(rig.controller->createSubController(nullptr, nullptr, open.editor), nullptr);

    // The pattern rows follow the step sequencer's Length and Mode.
    Parameter* length = rig.controller->getParameterObject(kStepSeqLength);
    Parameter* mode = rig.controller->getParameterObject(kStepSeqMode);
    const size_t before = dependentsOf(length) + dependentsOf(mode);
    auto pattern = make("PatternController");
    ASSERT_NE(dynamic_cast<PatternController*>(pattern.get()), nullptr);
    // The pattern sub-controller adds one dependent in total across Length and Mode while it
    // lives.
    EXPECT_EQ(dependentsOf(length) + dependentsOf(mode), before + 2);
    // The pattern sub-controller starts with a stepCount of 32.
    EXPECT_EQ(static_cast<PatternController*>(pattern.get())->stepCount, 32.);
    // The pattern sub-controller hands back the editor it was created with as its control
    // listener.
    EXPECT_EQ(pattern->getControlListener(nullptr), static_cast<IController*>(open.editor.get()));
    pattern.reset();
    // Destroying the pattern sub-controller brings the dependent count back to where it was
    // before.
    EXPECT_EQ(dependentsOf(length) + dependentsOf(mode), before);
}

} // namespace
} // namespace Vantle::Test
