// The editor as a user meets it: the factory's controller opens an editor
// from a small description in the product's format, and synthetic mouse
// events drive its sub-controllers.

#include "editor/ui_parameters.h"
#include "editor/vst_gui_edit_controller.h"

#include "tests/editor/editor_controller_rig.h"
#include "tests/editor/fake_opener.h"
#include "tests/support/vst/recording_component_handler.h"

#include "gui/lib/controls/control.h"
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/option_menu_popup.h"
#include "gui/lib/controls/text_button.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/frame.h"
#include "gui/platform/platform_factory.h"
#include "gui/platform/timer_queue.h"
#include "gui/plugin-bindings/vst3_editor.h"
#include "gui/uidescription/uidescription.h"
#include "vst/ipreferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// The same ids appear in editorDescription's control-tags in decimal: 0x43002C as 4390956,
// 0x44002C as 4456492 and 0x30001 as 196609.
constexpr ParamID kCutoff = 6;
constexpr ParamID kStepSeqLength = 0x43002C;
constexpr ParamID kStepSeqMode = 0x44002C;
constexpr ParamID kOsc1Wave = 0x30001;

// Builds one JSON member of a description, the class name keyed to its attributes and its children
// when there are any; view("CKnob", "\"size\": \"40, 40\"") gives "CKnob": {"attributes": {"size":
// "40, 40"}}.
std::string view(const std::string& cls, const std::string& attributes,
                 const std::string& children = {})
{
    std::string text = "\"" + cls + "\": {\"attributes\": {" + attributes + "}";
    if (!children.empty()) text += ", \"children\": {" + children + "}";
    return text + "}";
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// A 384 x 48 row of 32 step buttons of the given size, laid out by its PatternController.
std::string stepRow(const std::string& buttonSize)
{
    // All 32 buttons are emitted whatever the step count; the given size is only where they start,
    // because the PatternController sizes them later.
    std::vector<std::string> steps;
    for (int i = 0; i < 32; ++i)
        steps.push_back(view("CTextButton", R"("origin": "0, 0", "size": ")" + buttonSize + "\""));
    return view(
        "CRowColumnView",
        R"("origin": "0, 0", "size": "384, 48", "row-style": "false", "sub-controller": "PatternController")",
        joined(steps));
}

// A 600 x 300 editor: two parameter groups (cutoff, and the filter envelope
// depth shown as "ENVAMT"), the zoom menu, four display-tab indicators, the
// product menu, the two step rows with Length and Mode after them, and Osc1's
// wave menu.
std::string editorDescription()
{
    // Both step rows come from one string, so they are identical until the controller lays them
    // out.
    const std::string row = stepRow("12, 24");
    std::vector<std::string> indicators;
    for (int i = 0; i < 4; ++i)
        indicators.push_back(view("COnOffButton", "\"origin\": \"" + std::to_string(i * 50) +
                                                      ", 0\", \"size\": \"40, 10\""));
    const std::string children = joined({
        view(
            "CViewContainer",
            R"("origin": "10, 10", "size": "100, 80", "sub-controller": "ParamGroupController")",
            joined({view("CKnob", R"("origin": "0, 0", "size": "40, 40", "control-tag": "Cutoff")"),
                    view("CTextLabel", R"("origin": "0, 60", "size": "100, 20")")})),
        view("CViewContainer",
             R"("origin": "120, 10", "size": "100, 80", "sub-controller": "ParamGroupController")",
             joined({view("CTextLabel", R"("origin": "0, 60", "size": "100, 20")"),
                     view("CKnob",
                          R"("origin": "0, 0", "size": "40, 40", "control-tag": "EnvDepth")")})),
        view("COptionMenu", R"("origin": "230, 10", "size": "60, 20", "control-tag": "Zoom")"),
        view("COptionMenu",
             R"("origin": "300, 10", "size": "60, 20", "sub-controller": "ProductInfoController")"),
        view("CViewContainer",
             R"("origin": "10, 100", "size": "200, 10", "sub-controller": "ViewSwitchController")",
             joined(indicators)),
        view("CRowColumnView", R"("origin": "10, 120", "size": "384, 48", "row-style": "true")",
             joined({row, row})),
        view("COnOffButton", R"("origin": "400, 120", "size": "20, 20", "control-tag": "Mode")"),
        view("CKnob", R"("origin": "430, 120", "size": "40, 40", "control-tag": "Length")"),
        view("COptionMenu", R"("origin": "480, 200", "size": "60, 20", "control-tag": "Wave")"),
    });
    // The Editor template is 600 x 300 in view units, and the zoom tests multiply these figures by
    // the factor.
    return R"({"vstgui-ui-description": {"version": "1",
        "control-tags": {"Cutoff": "6", "EnvDepth": "22", "Zoom": "-5",
                         "Length": "4390956", "Mode": "4456492", "Wave": "196609"},
        "templates": {"Editor": {"attributes": {"class": "CViewContainer", "size": "600, 300"},
                                 "children": {)" +
           children + "}}}}}";
}

// The display tab menu and four display pages, the second holding the step rows (buttons
// 48 wide, as the product describes them) with Mode and Length after them.
std::string pagedDescription()
{
    // Mode and Length are set after the two rows, as in editorDescription.
    const std::string steps = joined({
        view("CRowColumnView", R"("origin": "10, 10", "size": "384, 48", "row-style": "true")",
             joined({stepRow("48, 48"), stepRow("48, 24")})),
        view("COnOffButton", R"("origin": "400, 10", "size": "20, 20", "control-tag": "Mode")"),
        view("CKnob", R"("origin": "430, 10", "size": "40, 40", "control-tag": "Length")"),
    });
    // The switch container builds the template named at the Tab parameter's index, so Steps exists
    // only while Tab is at index 1 and the other three indices all build Other.
    const std::string editor = joined({
        view("COptionMenu", R"("origin": "0, 0", "size": "100, 20", "control-tag": "Tab")"),
        view("UIViewSwitchContainer",
             R"("origin": "0, 30", "size": "500, 200", "template-switch-control": "Tab",
                "template-names": "Other,Steps,Other,Other")"),
    });
    return R"({"vstgui-ui-description": {"version": "1",
        "control-tags": {"Tab": "-3", "Length": "4390956", "Mode": "4456492"},
        "templates": {
            "Editor": {"attributes": {"class": "CViewContainer", "size": "600, 300"},
                       "children": {)" +
           editor + R"(}},
            "Steps": {"attributes": {"class": "CViewContainer", "size": "500, 200"},
                      "children": {)" +
           steps + R"(}},
            "Other": {"attributes": {"class": "CViewContainer", "size": "500, 200"}}}}})";
}

// Counts saves, so a test sees how often the file would be written.
class CountingPreferences : public PluginBase::IPreferences
{
public:
    // Every read reports no stored value.
    bool getString(std::string_view, std::string_view, std::string&) const override
    {
        return false;
    }
    bool getNumber(std::string_view, std::string_view, double&) const override { return false; }
    bool setString(std::string_view, std::string_view, std::string_view) override { return true; }
    // Keeps only the last number written, as section/key=value; std::to_string always prints six
    // decimals, so 1.5 becomes 1.500000.
    bool setNumber(std::string_view section, std::string_view key, double value) override
    {
        stored = std::string(section) + "/" + std::string(key) + "=" + std::to_string(value);
        return true;
    }
    // Only counts the calls and writes nothing to disk.
    void save() override { ++saves; }

    std::string stored;
    int saves = 0;
};

// Exposes the controller's preferences member, so a test can put CountingPreferences in its place
// after initialize.
class ControllerWithPreferences : public VstGuiEditController
{
public:
    void usePreferences(std::shared_ptr<PluginBase::IPreferences> replacement)
    {
        preferences = std::move(replacement);
    }
};

// Keeps an editor open on the rig's controller for the scope of a test, then detaches and closes
// it.
struct OpenedEditor
{
    // The description is parsed fresh each time, and the editor opens the template named Editor.
    explicit OpenedEditor(EditorControllerRig& rig, const std::string& text = editorDescription())
        : rig(rig)
    {
        auto description = std::make_shared<UIDescription>();
        EXPECT_TRUE(description->parseText(text));
        editor = owned(new VST3Editor(description, rig.controller.get(), "Editor"));
        EXPECT_TRUE(editor->open());
        // As the SDK's view does once the host window holds it.
        rig.controller->editorAttached(editor);
    }
    ~OpenedEditor()
    {
        // Detaching comes before closing, the reverse of the steps in the constructor.
        rig.controller->editorRemoved(editor);
        editor->close();
    }
    CFrame& frame() const { return *editor->getFrame(); }
    // The first view of class V whose frame rectangle contains the point.
    template <class V>
    V* viewAt(CCoord x, CCoord y) const
    {
        V* found = nullptr;
        // Walks the tree depth first and moves each parent-relative rectangle into frame
        // coordinates by adding its parent's offset. A parent is checked before its children and
        // the first match is kept, so a container of type V wins over anything inside it.
        std::function<void(CView*, CPoint)> visit = [&](CView* v, CPoint offset)
        {
            CRect r = v->getViewSize();
            // The cutoff label at 0, 60 in the group at 10, 10 becomes x 10 to 110 and y 70 to 90,
            // so the point (20, 75) finds it.
            r.offset(offset.x, offset.y);
            if (!found && r.pointInside(CPoint(x, y)))
                if (auto* match = dynamic_cast<V*>(v)) found = match;
            if (auto* container = v->asViewContainer())
                container->forEachChild([&](CView* child) { visit(child, CPoint(r.left, r.top)); });
        };
        frame().forEachChild([&](CView* child) { visit(child, CPoint(0, 0)); });
        return found;
    }
    // Pointer events in view units; the frame takes pixels.
    CPoint pixels(CCoord x, CCoord y) const
    {
        // The frame's transform carries the zoom, so at 1.5 the view point (100, 20) is sent as
        // (150, 30).
        return frame().getTransform().transform(CPoint(x, y));
    }
    void move(CCoord x, CCoord y) { frame().platformOnMouseMoved(pixels(x, y), {}); }
    void click(CCoord x, CCoord y)
    {
        // Left down and up at one point, which makes one click.
        frame().platformOnMouseDown(pixels(x, y), kLButton);
        frame().platformOnMouseUp(pixels(x, y), kLButton);
    }
    void click(const CPoint& units) { click(units.x, units.y); }

    EditorControllerRig& rig;
    IPtr<VST3Editor> editor;
};

TEST(EditorDescription, OpensAtTheStoredZoomWithTheMenuShowingIt)
{
    struct Case
    {
        const char* file;
        double zoom;
        float menuIndex;
    };
    // 1.75 is a zoom step, at menu index 3. 1.3 is not a step, so the editor opens at 1.0 and the
    // menu shows index 0.
    const Case cases[] = {
        {R"({"editor":{"zoomFactor":1.75}})", 1.75, 3.f},
        {R"({"editor":{"zoomFactor":1.3}})", 1.0, 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        EditorControllerRig rig(c.file);
        OpenedEditor open(rig);
        EXPECT_DOUBLE_EQ(open.editor->getZoomFactor(), c.zoom);
        // Just inside the zoom menu, which starts at 230, 10.
        auto* menu = open.viewAt<COptionMenu>(231, 11);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getValue(), c.menuIndex);
        // The frame grows with the zoom: 600 units become 1050 pixels at 1.75.
        EXPECT_EQ(open.frame().getViewSize().getWidth(), 600. * c.zoom);
    }
}

TEST(EditorDescription, ChoosingAZoomStepResizesTheEditorAndStoresTheFactorOnce)
{
    updateHandler();
    const ConfigHome home;
    IPtr<ControllerWithPreferences> controller = owned(new ControllerWithPreferences);
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    auto counting = std::make_shared<CountingPreferences>();
    // Installed after initialize, so only saves made from here on are counted.
    controller->usePreferences(counting);
    {
        auto description = std::make_shared<UIDescription>();
        ASSERT_TRUE(description->parseText(editorDescription()));
        IPtr<VST3Editor> editor = owned(new VST3Editor(description, controller.get(), "Editor"));
        ASSERT_TRUE(editor->open());
        controller->editorAttached(editor);
        CFrame& frame = *editor->getFrame();

        // Raw pixels at zoom 1; (260, 20) lies inside the zoom menu at x 230 to 290 and y 10 to
        // 30.
        frame.platformOnMouseDown(CPoint(260, 20), kLButton);
        frame.platformOnMouseUp(CPoint(260, 20), kLButton);
        auto* popup = dynamic_cast<COptionMenuPopup*>(frame.getModalView());
        ASSERT_NE(popup, nullptr);
        const CPoint row = popup->rowRect(2).getCenter(); // "150%"
        frame.platformOnMouseDown(row, kLButton);
        frame.platformOnMouseUp(row, kLButton);

        EXPECT_DOUBLE_EQ(editor->getZoomFactor(), 1.5);
        // 600 x 300 at 1.5 gives 900 x 450.
        EXPECT_DOUBLE_EQ(frame.getViewSize().getWidth(), 900.);
        EXPECT_DOUBLE_EQ(frame.getViewSize().getHeight(), 450.);
        // One choice stores the factor and saves once.
        EXPECT_EQ(counting->saves, 1);
        EXPECT_EQ(counting->stored, "editor/zoomFactor=1.500000");
        controller->editorRemoved(editor);
        editor->close();
    }
    // Terminated only after the editor's scope has closed and detached it.
    controller->terminate();
}

TEST(EditorDescription, HoveringAGroupShowsItsValueAndLeavingItsName)
{
    EditorControllerRig rig;
    OpenedEditor open(rig);
    auto* label = open.viewAt<CTextLabel>(20, 75);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "CUTOFF");
    EXPECT_EQ(open.viewAt<CTextLabel>(130, 75)->getText(), "ENVAMT");

    // (60, 50) is inside the cutoff group (x 10 to 110, y 10 to 90) but outside its knob (x 10 to
    // 50), so hovering anywhere in the group shows the value.
    open.move(60, 50);
    EXPECT_EQ(label->getText(), rig.valueText(kCutoff) + " Hz");
    // A change while the pointer stays in the group updates the label at once.
    rig.controller->setParamNormalized(kCutoff, 0.3);
    EXPECT_EQ(label->getText(), rig.valueText(kCutoff) + " Hz");
    // Outside both groups, so the label goes back to the name.
    open.move(500, 250);
    EXPECT_EQ(label->getText(), "CUTOFF");
}

TEST(EditorDescription, StepRowsFollowLengthAndMode)
{
    EditorControllerRig rig;
    OpenedEditor open(rig);
    // x 11 is just inside the rows' left edge at 10, so it always hits a row's first step.
    auto stepWidth = [&](CCoord y) { return open.viewAt<CTextButton>(11, y)->getWidth(); };
    // Binding Length and Mode laid the rows out: 8 steps, mono.
    EXPECT_DOUBLE_EQ(stepWidth(125), 48.);
    auto* left = open.viewAt<CTextButton>(11, 125)->getParentView();
    EXPECT_DOUBLE_EQ(left->getHeight(), 48.);

    auto* length = rig.parameter(kStepSeqLength);
    rig.controller->setParamNormalized(kStepSeqLength, length->toNormalized(16.));
    EXPECT_DOUBLE_EQ(stepWidth(125), 24.);
    rig.controller->setParamNormalized(kStepSeqLength, length->toNormalized(32.));
    EXPECT_DOUBLE_EQ(stepWidth(125), 12.);

    // In stereo each row is 24 high, which moves the second row up so that (11, 160) now falls in
    // it rather than in the first.
    rig.controller->setParamNormalized(kStepSeqMode, 1.); // stereo
    EXPECT_DOUBLE_EQ(left->getHeight(), 24.);
    auto* right = open.viewAt<CTextButton>(11, 160)->getParentView();
    EXPECT_NE(right, left);
    EXPECT_DOUBLE_EQ(right->getHeight(), 24.);
    rig.controller->setParamNormalized(kStepSeqMode, 0.);
    EXPECT_DOUBLE_EQ(left->getHeight(), 48.);
}

TEST(EditorDescription, StepRowsComingBackGetTheirLayoutHoweverSoonTheOldPageGoes)
{
    // The page left behind is deleted on the next UI tick; its controls stay bound until then.
    struct Case
    {
        const char* name;
        bool tickBetween;
        double mode;
        CCoord rowHeight;
    };
    constexpr Case cases[] = {
        {"stereo, back within one tick", false, 1., 24.},
        {"mono, back within one tick", false, 0., 48.},
        {"stereo, a tick between", true, 1., 24.},
        {"mono, a tick between", true, 0., 48.},
    };
    // Advancing the platform timer queue by one runs one UI tick.
    const auto tick = [] { getPlatformFactory().getTimerQueue().advance(1); };
    const auto showPage = [&](EditorControllerRig& rig, double page)
    { rig.controller->setParamNormalized(kDisplayTabTag, page / 3.); };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EditorControllerRig rig;
        // Length and Mode are set before the editor opens, so the Steps page must pick them up
        // each time it is built.
        rig.controller->setParamNormalized(kStepSeqLength,
                                           rig.parameter(kStepSeqLength)->toNormalized(16.));
        rig.controller->setParamNormalized(kStepSeqMode, c.mode);
        OpenedEditor open(rig, pagedDescription());
        showPage(rig, 1.);
        tick();
        showPage(rig, 0.);
        if (c.tickBetween) tick();
        showPage(rig, 1.);

        // The page starts at y 30 and the rows 10 below it, so y 45 is in the first row; 45 plus
        // one row height falls in the second, 69 in stereo and 93 in mono.
        for (const CCoord y : {45., 45. + c.rowHeight})
        {
            auto* button = open.viewAt<CTextButton>(11, y);
            ASSERT_NE(button, nullptr) << y;
            const CViewContainer* row = button->getParentView()->asViewContainer();
            EXPECT_DOUBLE_EQ(row->getHeight(), c.rowHeight);
            std::vector<CCoord> widths;
            row->forEachChild([&](CView* step) { widths.push_back(step->getWidth()); });
            // 384 / 16 = 24 for every one of the 32 buttons, whatever the 48 width in the
            // description.
            EXPECT_EQ(widths, std::vector<CCoord>(32, 24.)) << "16 steps fill 384";
        }
        // One more tick lets the deletion of the page left behind run while the rig and editor
        // still exist.
        tick();
    }
}

TEST(EditorDescription, DisplayTabIndicatorsActAsOneRadioGroup)
{
    EditorControllerRig rig;
    OpenedEditor open(rig);
    std::vector<CControl*> indicators;
    for (int i = 0; i < 4; ++i)
        indicators.push_back(open.viewAt<CControl>(15 + i * 50, 105));
    // x 115 is indicator 2, so the tab becomes 2/3.
    open.click(115, 105);
    EXPECT_DOUBLE_EQ(rig.controller->getParamNormalized(kDisplayTabTag), 2. / 3.);
    EXPECT_EQ(indicators[2]->getValue(), 1.f);
    open.click(15, 105);
    EXPECT_EQ(indicators[0]->getValue(), 1.f);
    EXPECT_EQ(indicators[2]->getValue(), 0.f);
    // 1.0 is the last tab, index 3, so indicator 3 alone is on.
    rig.controller->setParamNormalized(kDisplayTabTag, 1.);
    EXPECT_EQ(indicators[3]->getValue(), 1.f);
    EXPECT_EQ(indicators[0]->getValue(), 0.f);
}

TEST(EditorDescription, TheProductMenuOpensItsTargets)
{
    FakeOpener opener;
    EditorControllerRig rig;
    OpenedEditor open(rig);
    auto* menu = open.viewAt<COptionMenu>(301, 11);
    ASSERT_NE(menu, nullptr);
    // Five link entries and a version entry, six in all.
    ASSERT_EQ(menu->getNbEntries(), 6);
    EXPECT_EQ(menu->getEntry(0)->getTitle(), "Check For Updates...");
    EXPECT_EQ(menu->getEntry(5)->getTitle(), "v2023.10");

    open.click(330, 20);
    auto* popup = dynamic_cast<COptionMenuPopup*>(open.frame().getModalView());
    ASSERT_NE(popup, nullptr);
    // Rows are located through the popup itself, so the click lands on the centre of the first
    // entry.
    open.click(popup->rowRect(0).getCenter());
    EXPECT_EQ(opener.opened(1), std::vector<std::string>{"https://www.tolvek.com/vantle"});
}

TEST(EditorDescription, EscapeClosesAnOpenMenuWithoutAChoiceOrAnEdit)
{
    FakeOpener opener;
    EditorControllerRig rig;
    RecordingComponentHandler handler;
    rig.controller->setComponentHandler(&handler);
    {
        OpenedEditor open(rig);
        // Sends a key with only its virtual code set and returns whether the frame handled it.
        const auto key = [&](uint8_t virt)
        {
            VstKeyCode code;
            code.virt = virt;
            return open.frame().platformOnKeyDown(code);
        };
        // The zoom, product and wave menus, each opened by a click and moved off its entry.
        for (const CPoint menu : {CPoint(260, 20), CPoint(330, 20), CPoint(510, 210)})
        {
            SCOPED_TRACE(testing::Message() << menu.x << ", " << menu.y);
            open.click(menu);
            auto* popup = dynamic_cast<COptionMenuPopup*>(open.frame().getModalView());
            ASSERT_NE(popup, nullptr);
            // The highlight before the key, so the down key can be seen to move it.
            const int32_t shown = popup->getHighlighted();
            key(VKEY_DOWN);
            EXPECT_NE(popup->getHighlighted(), shown);
            // Escape is handled and closes the popup without a choice.
            EXPECT_TRUE(key(VKEY_ESCAPE));
            EXPECT_EQ(open.frame().getModalView(), nullptr);
        }
        // None of the three menus changed anything: zoom, wave and component handler are as they
        // started.
        EXPECT_DOUBLE_EQ(open.editor->getZoomFactor(), 1.);
        EXPECT_EQ(rig.controller->getParamNormalized(kOsc1Wave), 0.);
        EXPECT_TRUE(handler.records().empty());

        // The wave menu still chooses: one closed edit.
        open.click(510, 210);
        key(VKEY_DOWN);
        key(VKEY_RETURN);
        // One choice is one gesture: begin, perform and end, with the perform on the wave
        // parameter.
        ASSERT_EQ(handler.records().size(), 3u);
        EXPECT_EQ(handler.records()[0].call, RecordingComponentHandler::Call::BeginEdit);
        EXPECT_EQ(handler.records()[1].call, RecordingComponentHandler::Call::PerformEdit);
        EXPECT_EQ(handler.records()[1].id, kOsc1Wave);
        EXPECT_EQ(handler.records()[2].call, RecordingComponentHandler::Call::EndEdit);
    }
    EXPECT_TRUE(opener.opened(1, 200).empty()) << "the product menu opened no link";
    // The handler is a local, so it is detached before it goes out of scope.
    rig.controller->setComponentHandler(nullptr);
}

TEST(EditorDescription, OpeningAndClosingLeavesEveryParameterAsItWas)
{
    EditorControllerRig rig;
    // Records every listed parameter with its dependent count, then adds the display tab, envelope
    // tab and zoom tags separately.
    std::vector<std::pair<Parameter*, size_t>> before;
    for (int32 i = 0; i < rig.controller->getParameterCount(); ++i)
    {
        ParameterInfo info{};
        rig.controller->getParameterInfo(i, info);
        Parameter* p = rig.parameter(info.id);
        before.emplace_back(p, dependentsOf(p));
    }
    for (ParamID tag : {kDisplayTabTag, kEnvTabTag, kZoomFactorTag})
        before.emplace_back(rig.parameter(tag), dependentsOf(rig.parameter(tag)));

    // Three open and close cycles, so a dependent that is left behind once per editor adds up.
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        OpenedEditor open(rig);
        open.move(60, 50); // a group observing its parameter when the editor closes
    }
    // Each count must match, so closing removed every dependent that opening added.
    for (const auto& [parameter, count] : before)
        EXPECT_EQ(dependentsOf(parameter), count) << parameter->getInfo().id;
}

} // namespace
} // namespace Vantle::Test
