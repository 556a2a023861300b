// The editor over the toolkit's own description reader: the file is read through the resource
// reader, the template's size is known before opening, and controls inside a sub-controller
// that keeps its views to itself are still bound through their tags.

#include "gui/plugin-bindings/vst3_editor.h"

#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/segment_button.h"
#include "gui/lib/frame.h"
#include "tests/gui/plugin-bindings/editor_test_controller.h"
#include "tests/gui/uidescription/description_test_support.h"

#include <gtest/gtest.h>

namespace Vantle::Test
{
namespace
{

using namespace VSTGUI;
using Steinberg::IPtr;
using Steinberg::owned;

// The description file the fixture serves through the resource reader. Tag names map to 1, 2 and
// 3, and the logs below show these as the kRange, kList and kPlain ids. The option menu and the
// segment button share "Wave", so one list parameter drives both. Their range is 0 to 3, so four
// entries correspond to normalized steps of 1/3. The "Group" container names a sub-controller, and
// its knob is bound through "Drive" alone.
constexpr const char* kDescription = R"({"vstgui-ui-description": {
  "version": "1",
  "control-tags": {"Cutoff": "1", "Wave": "2", "Drive": "3"},
  "templates": {
    "Editor": {"attributes": {"class": "CViewContainer", "size": "300, 200"},
      "children": {
        "CKnob": {"attributes": {"origin": "10, 10", "size": "50, 50", "control-tag": "Cutoff"}},
        "COptionMenu": {"attributes": {"origin": "130, 10", "size": "100, 20",
            "control-tag": "Wave", "min-value": "0", "max-value": "3"}},
        "CSegmentButton": {"attributes": {"origin": "130, 40", "size": "160, 20",
            "control-tag": "Wave", "segment-names": "A,B,C,D", "min-value": "0",
            "max-value": "3"}},
        "CViewContainer": {"attributes": {"origin": "10, 100", "size": "140, 90",
            "sub-controller": "Group"},
          "children": {
            "CKnob": {"attributes": {"origin": "20, 20", "size": "50, 50",
                "control-tag": "Drive"}}}}}}}}})";

class Vst3EditorDescription : public ::testing::Test
{
protected:
    Vst3EditorDescription()
    {
        // Registered before the editor is built, because the editor is only given the file name.
        resources.add("editor.uidesc", kDescription);
        // Gives the controller the recording handler, so edits show up in handler.log as begin,
        // perform and end lines.
        controller->setComponentHandler(&handler);
        editor = owned(new VST3Editor(controller, "Editor", "editor.uidesc"));
    }
    ~Vst3EditorDescription() override
    {
        // Releases the editor while the handler is still attached. The handler is cleared only
        // afterwards.
        editor = nullptr;
        controller->setComponentHandler(nullptr);
    }

    // The template's children in description order.
    CView* child(uint32_t index) const
    {
        // Frame view 0 is the template's root container. Index 3 is the "Group" container.
        return editor->getFrame()->getView(0)->asViewContainer()->getView(index);
    }

    // Captures log output so a failed read can be checked by file name.
    LogCapture log;
    ResourceFixture resources;
    RecordingHandler handler;
    IPtr<TestController> controller = owned(new TestController);
    IPtr<VST3Editor> editor;
};

TEST_F(Vst3EditorDescription, KnowsTheTemplateSizeBeforeOpening)
{
    Steinberg::ViewRect size;
    // The size is known before open(), so it comes from the template's "size" attribute and not
    // from a built frame.
    editor->getSize(&size);
    EXPECT_EQ(size.getWidth(), 300);
    EXPECT_EQ(size.getHeight(), 200);
    // Zoom scales the reported size: 300 × 1.5 = 450 and 200 × 1.5 = 300.
    editor->setZoomFactor(1.5);
    editor->getSize(&size);
    EXPECT_EQ(size.getWidth(), 450);
    EXPECT_EQ(size.getHeight(), 300);
}

TEST_F(Vst3EditorDescription, BindsEveryTaggedControlItListensTo)
{
    // Values from before opening show by each control's own range: entry indexes on the list.
    controller->setParamNormalized(kList, 2. / 3.);
    // kPlain is a plain parameter, so the control should show the normalized value unchanged.
    controller->setParamNormalized(kPlain, 0.8);
    ASSERT_TRUE(editor->open());
    auto* knob = dynamic_cast<CKnob*>(child(0));
    auto* menu = dynamic_cast<COptionMenu*>(child(1));
    auto* segments = dynamic_cast<CSegmentButton*>(child(2));
    auto* group = child(3)->asViewContainer();
    ASSERT_TRUE(knob && menu && segments && group);
    auto* inGroup = dynamic_cast<CKnob*>(group->getView(0));
    ASSERT_TRUE(inGroup);
    // The "sub-controller" attribute gave the group a controller of its own.
    EXPECT_NE(group->getController(), nullptr);
    // 2/3 on a 0-to-3 menu is entry 2/3 × 3 = 2.
    EXPECT_EQ(menu->getValue(), 2.f);
    EXPECT_EQ(segments->getSelectedSegment(), 2u);
    EXPECT_FLOAT_EQ(inGroup->getValue(), 0.8f);

    controller->setParamNormalized(kRange, 0.6);
    controller->setParamNormalized(kPlain, 0.3);
    // 1.0 is the last entry, index 3, on both the menu and the segment button.
    controller->setParamNormalized(kList, 1.);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.6f);
    EXPECT_FLOAT_EQ(inGroup->getValue(), 0.3f) << "bound through its tag alone";
    // The description lists no menu entries, so these four come from the list parameter the menu
    // is bound to.
    EXPECT_EQ(menu->getNbEntries(), 4);
    EXPECT_EQ(menu->getValue(), 3.f);
    EXPECT_EQ(segments->getSelectedSegment(), 3u);

    menu->beginEdit();
    menu->setValue(1.f);
    menu->valueChanged();
    menu->endEdit();
    // Entry 1 of 0 to 3 is sent as 1/3, which the log prints as 0.333, wrapped in one begin/end on
    // tag 2.
    EXPECT_EQ(handler.log, (std::vector<std::string>{"begin 2", "perform 2 0.333", "end 2"}));
    editor->close();
    // Closing destroyed the one sub-controller the "Group" container asked for.
    EXPECT_EQ(controller->subControllersDestroyed, 1);
}

TEST_F(Vst3EditorDescription, UnreadableFileOpensNothing)
{
    // "missing.uidesc" was never added to the resources, so reading it fails.
    auto broken = owned(new VST3Editor(controller, "Editor", "missing.uidesc"));
    EXPECT_FALSE(broken->open());
    EXPECT_EQ(broken->getFrame(), nullptr);
    EXPECT_TRUE(log.contains("missing.uidesc"));
}

} // namespace
} // namespace Vantle::Test
