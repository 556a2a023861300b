// The editor over a hand-written description and a real SDK edit controller: controls follow
// their parameters both ways, edits reach the host as gestures, deferred updates arrive on the
// idle timer, and closing leaves every parameter as it was before opening.

#include "gui/plugin-bindings/vst3_editor.h"

#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"
#include "gui/platform/platform_factory.h"
#include "gui/uidescription/ui_attributes.h"
#include "tests/gui/plugin-bindings/code_built_description.h"
#include "tests/gui/plugin-bindings/editor_test_controller.h"
#include "tests/support/xvfb_suite.h"
#include "tools/editor/host_plug_frame.h"
#include "tools/editor/host_run_loop.h"
#include "tools/editor/host_window.h"
#include "tools/editor/xtest_input.h"
#include "tools/vsthost/host_object.h"

#include "base/source/updatehandler.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantle::Test
{
namespace
{

using namespace VSTGUI;
using Steinberg::IPtr;
using Steinberg::owned;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

// The views the fake description made the last time, for the test to reach.
struct Built
{
    CKnob* rangeA = nullptr;
    CKnob* rangeB = nullptr;
    COptionMenu* list = nullptr;
    CKnob* plainInGroup = nullptr;
    CKnob* uiOnly = nullptr;
    CViewContainer* group = nullptr;
};

// Builds "Editor" the way a description reader does: listener from the current controller,
// then the tag, children verified before their parent, a sub-controller owned by its view.
class FakeDescription : public CodeBuiltDescription
{
public:
    explicit FakeDescription(Built& built)
        : built(built)
    {
    }

    CView* createView(UTF8StringPtr name, IController* controller) const override
    {
        // Only "Editor" is built. Any other name returns null, which is how
        // MissingTemplateOpensNothing gets its failed open.
        if (!name || std::string_view(name) != "Editor") return nullptr;
        // Every verifyView call gets the same empty attribute set.
        const UIAttributes attributes;
        auto place =
            [&](CViewContainer* parent, IController* current, CControl* control, int32_t tag)
        {
            // The listener is set before the tag, taken from whichever controller the lambda is
            // handed.
            control->setListener(current->getControlListener(nullptr));
            control->setTag(tag);
            parent->addView(current->verifyView(control, attributes, this));
        };
        // A 300 by 200 root, matching the frame size and the size the editor reports.
        auto* root = new CViewContainer(CRect(0., 0., 300., 200.));
        place(root, controller, built.rangeA = new CKnob(CRect(10., 10., 60., 60.)), kRange);
        // A second knob on kRange, so the tests can check that one parameter feeds two controls.
        place(root, controller, built.rangeB = new CKnob(CRect(70., 10., 120., 60.)), kRange);
        place(root, controller, built.list = new COptionMenu(CRect(130., 10., 230., 30.)), kList);
        // kUiOnly is sent to the host on edit but is not found by the parameter finder.
        place(root, controller, built.uiOnly = new CKnob(CRect(240., 10., 290., 60.)), kUiOnly);
        built.group = new CViewContainer(CRect(10., 100., 150., 190.));
        // The name "Group" is the one the description test's container uses.
        IController* group = controller->createSubController("Group", this);
        // The container takes ownership of the sub-controller, so it is destroyed with the group.
        // subControllersDestroyed counts this on close.
        built.group->setController(std::unique_ptr<IControlListener>(group));
        // The sub-controller keeps its control to itself: it is bound through its tag alone.
        built.plainInGroup = new CKnob(CRect(20., 20., 70., 70.));
        built.plainInGroup->setListener(group->getControlListener(nullptr));
        built.plainInGroup->setTag(kPlain);
        built.group->addView(built.plainInGroup);
        // The group is verified only after its child is added, matching the rule that children
        // come before their parent.
        root->addView(controller->verifyView(built.group, attributes, this));
        // The root is verified last, and the verified view is what the editor receives.
        return controller->verifyView(root, attributes, this);
    }

    // Points into the fixture's Built. Each createView overwrites it, so the pointers are only
    // meaningful while the editor is open.
    Built& built;
};

// Counts the notifications a parameter sends its dependents.
class CountingObserver : public Steinberg::FObject
{
public:
    void PLUGIN_API update(Steinberg::FUnknown*, Steinberg::int32 message) override
    {
        // Only kChanged messages count, so other notifications a parameter sends do not inflate
        // the tally.
        if (message == kChanged) ++updates;
    }
    int updates = 0;
};

size_t dependentsOf(Steinberg::Vst::Parameter* parameter)
{
    // Asks the SDK update handler how many dependents are registered on this parameter. Tests
    // compare the count before open, while open and after close.
    return Steinberg::UpdateHandler::instance()->countDependencies(parameter->unknownCast());
}

class Vst3EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes sure the update handler singleton exists before anything registers dependents with
        // it.
        Steinberg::UpdateHandler::instance();
        controller->setComponentHandler(&handler);
        // The SDK keeps the host knob mode in a static shared by every EditController. So each
        // test starts here in circular mode, and TearDown puts it back after tests that change it.
        controller->setKnobMode(Steinberg::Vst::kCircularMode);
        editor = owned(
            new VST3Editor(std::make_shared<FakeDescription>(built), controller.get(), "Editor"));
    }
    void TearDown() override
    {
        // The editor goes first, so anything it sends while being released still reaches the
        // recording handler.
        editor = nullptr;
        controller->setComponentHandler(nullptr);
        controller->setKnobMode(Steinberg::Vst::kCircularMode);
    }

    Steinberg::Vst::Parameter* parameter(int32_t tag)
    {
        // Tags are used directly as parameter ids.
        return controller->getParameterObject(static_cast<ParamID>(tag));
    }
    // A user's whole edit of a control: begin, value, end.
    static void edit(CControl* control, float value)
    {
        control->beginEdit();
        control->setValue(value);
        // valueChanged() is what sends the value to the listener. setValue alone only changes the
        // control.
        control->valueChanged();
        control->endEdit();
    }

    RecordingHandler handler;
    IPtr<TestController> controller = owned(new TestController);
    Built built;
    IPtr<VST3Editor> editor;
};

TEST_F(Vst3EditorTest, OpensTheTemplateAtItsSizeAndClosesWithTheDelegateTold)
{
    EXPECT_EQ(editor->getFrame(), nullptr);
    ASSERT_TRUE(editor->open());
    ASSERT_NE(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->getFrame()->getViewSize(), CRect(0., 0., 300., 200.));
    Steinberg::ViewRect size;
    editor->getSize(&size);
    EXPECT_EQ(size.getWidth(), 300);
    EXPECT_EQ(size.getHeight(), 200);
    EXPECT_EQ(editor->getController(), controller.get());
    // The "Square" title below is entry 1's string, supplied by the list parameter.
    EXPECT_EQ(built.list->getNbEntries(), 4) << "a list parameter's menu lists its entries";
    EXPECT_EQ(built.list->getEntry(1)->getTitle(), "Square");
    editor->close();
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(controller->subControllersDestroyed, 1);
    // The controller records open and close, in that order, once each.
    EXPECT_EQ(controller->events, (std::vector<std::string>{"open", "close"}));
}

TEST_F(Vst3EditorTest, MissingTemplateOpensNothing)
{
    auto other = owned(new VST3Editor(std::make_shared<FakeDescription>(built), controller.get(),
                                      "NoSuchTemplate"));
    EXPECT_FALSE(other->open());
    EXPECT_EQ(other->getFrame(), nullptr);
    // A template that cannot be built must not tell the controller the editor opened.
    EXPECT_TRUE(controller->events.empty());
}

TEST_F(Vst3EditorTest, UserEditReachesTheHostAsOneGestureWithTheParametersNormalizedValue)
{
    struct Case
    {
        const char* name;
        CControl* Built::*control;
        int32_t tag;
        float controlValue;
        ParamValue normalized;
    };
    const Case cases[] = {
        {"range", reinterpret_cast<CControl * Built::*>(&Built::rangeA), kRange, 0.25f, 0.25},
        {"list_entry_index", reinterpret_cast<CControl * Built::*>(&Built::list), kList, 2.f,
         2. / 3.},
        {"plain_in_sub_controller", reinterpret_cast<CControl * Built::*>(&Built::plainInGroup),
         kPlain, 0.75f, 0.75},
        {"ui_only", reinterpret_cast<CControl * Built::*>(&Built::uiOnly), kUiOnly, 1.f, 1.},
    };
    ASSERT_TRUE(editor->open());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        handler.log.clear();
        // Reaches the field through the member pointer, so one loop covers knobs and the menu.
        edit(built.*c.control, c.controlValue);
        const std::string id = std::to_string(static_cast<ParamID>(c.tag));
        char perform[64];
        // Formats the value the way the handler logs it, with three decimals. For example, 2/3
        // becomes "perform 2 0.667".
        std::snprintf(perform, sizeof perform, "perform %s %.3f", id.c_str(), c.normalized);
        EXPECT_EQ(handler.log, (std::vector<std::string>{"begin " + id, perform, "end " + id}));
        // The controller holds the same normalized value the host was sent. For the list, entry 2
        // of 0 to 3 gives 2/3.
        EXPECT_NEAR(controller->getParamNormalized(static_cast<ParamID>(c.tag)), c.normalized,
                    1e-6);
    }
}

// Whatever the controls do between their begin and end, the host hears each gesture opened once
// and closed once, and no value outside one.
TEST_F(Vst3EditorTest, EditGesturesReachTheHostClosedWhateverTheControlsDo)
{
    // Changes the value without beginEdit or endEdit, so the editor must open and close a gesture
    // itself when none is open.
    auto value = [](CControl* control, float v)
    {
        control->setValue(v);
        control->valueChanged();
    };
    struct Case
    {
        const char* name;
        std::function<void(Built&, VST3Editor&)> act;
        std::vector<std::string> host;
    };
    const Case cases[] = {
        {"two_controls_of_one_tag_overlap",
         [&](Built& b, VST3Editor&)
         {
             b.rangeA->beginEdit();
             value(b.rangeA, 0.2f);
             b.rangeB->beginEdit();
             value(b.rangeB, 0.4f);
             b.rangeA->endEdit();
             b.rangeB->endEdit();
         },
         {"begin 1", "perform 1 0.200", "perform 1 0.400", "end 1"}},
        {"a_value_outside_a_gesture",
         [&](Built& b, VST3Editor&) { value(b.rangeA, 0.3f); },
         {"begin 1", "perform 1 0.300", "end 1"}},
        {"retagged_during_its_edit",
         [&](Built& b, VST3Editor&)
         {
             b.rangeA->beginEdit();
             value(b.rangeA, 0.2f);
             b.rangeA->setTag(kPlain);
             value(b.rangeA, 0.6f);
             b.rangeA->endEdit();
         },
         {"begin 1", "perform 1 0.200", "end 1", "begin 3", "perform 3 0.600", "end 3"}},
        {"removed_during_its_edit",
         [&](Built& b, VST3Editor&)
         {
             b.rangeA->beginEdit();
             value(b.rangeA, 0.2f);
             // No endEdit follows, so removing the view must close the gesture on its own.
             b.rangeA->getParentContainer()->removeView(b.rangeA);
         },
         {"begin 1", "perform 1 0.200", "end 1"}},
        {"editor_closed_during_an_edit",
         [&](Built& b, VST3Editor& e)
         {
             b.rangeA->beginEdit();
             value(b.rangeA, 0.2f);
             // Close with a gesture open: the expected log shows the editor ends it.
             e.close();
         },
         {"begin 1", "perform 1 0.200", "end 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Opened afresh each case, since the last case closes the editor inside its action.
        ASSERT_TRUE(editor->open());
        handler.log.clear();
        c.act(built, *editor);
        // Closing again after the last case's own close must add nothing to the log.
        editor->close();
        EXPECT_EQ(handler.log, c.host);
    }
}

TEST_F(Vst3EditorTest, HostChangeReachesEveryControlOfTheTag)
{
    ASSERT_TRUE(editor->open());
    controller->setParamNormalized(kRange, 0.7);
    EXPECT_FLOAT_EQ(built.rangeA->getValue(), 0.7f);
    EXPECT_FLOAT_EQ(built.rangeB->getValue(), 0.7f);
    controller->setParamNormalized(kList, 1. / 3.);
    // Four entries at 0, 1/3, 2/3 and 1, so 1/3 is entry 1.
    EXPECT_EQ(built.list->getValue(), 1.f) << "entry index, not the normalized value";
    // A host value between entries selects the entry whose share it falls in.
    controller->setParamNormalized(kList, 0.9);
    // 0.9 falls in the last quarter of the range, giving entry 3. 0.3 falls in the second quarter,
    // giving entry 1.
    EXPECT_EQ(built.list->getValue(), 3.f);
    controller->setParamNormalized(kList, 0.3);
    EXPECT_EQ(built.list->getValue(), 1.f);
    // kUiOnly still has a parameter in the controller, so host changes reach its knob.
    controller->setParamNormalized(static_cast<ParamID>(kUiOnly), 1.);
    EXPECT_FLOAT_EQ(built.uiOnly->getValue(), 1.f);
    // One control's edit moves its sibling through the parameter's notification.
    edit(built.rangeB, 0.1f);
    EXPECT_FLOAT_EQ(built.rangeA->getValue(), 0.1f);
}

TEST_F(Vst3EditorTest, ControlsOpenAtTheParameterValuesAndTellObserversOncePerParameter)
{
    controller->setParamNormalized(kRange, 0.4);
    controller->setParamNormalized(kList, 1.);
    CountingObserver range;
    CountingObserver plain;
    parameter(kRange)->addDependent(&range);
    parameter(kPlain)->addDependent(&plain);
    ASSERT_TRUE(editor->open());
    // Values set before opening must be on the controls once open() returns.
    EXPECT_FLOAT_EQ(built.rangeA->getValue(), 0.4f);
    EXPECT_FLOAT_EQ(built.rangeB->getValue(), 0.4f);
    EXPECT_EQ(built.list->getValue(), 3.f);
    EXPECT_FLOAT_EQ(built.plainInGroup->getValue(), 0.5f);
    EXPECT_EQ(range.updates, 1) << "the first bound control announces the parameter, not each";
    // kPlain has one bound control, so it announces once as well.
    EXPECT_EQ(plain.updates, 1);
    editor->close();
    // The observers are stack objects, so they are unregistered before they go out of scope.
    parameter(kRange)->removeDependent(&range);
    parameter(kPlain)->removeDependent(&plain);
}

TEST_F(Vst3EditorTest, DeferredUpdateArrivesOnTheIdleTimer)
{
    ASSERT_TRUE(editor->open());
    CountingObserver observer;
    parameter(kPlain)->addDependent(&observer);
    // Queues the notification instead of sending it, so nothing arrives until the editor's idle
    // timer runs.
    parameter(kPlain)->deferUpdate();
    EXPECT_EQ(observer.updates, 0);
    // One idle period is enough to deliver it.
    getPlatformFactory().getTimerQueue().advance(VST3Editor::kIdleRateMs);
    EXPECT_EQ(observer.updates, 1);
    editor->close();
    parameter(kPlain)->deferUpdate();
    getPlatformFactory().getTimerQueue().advance(10 * VST3Editor::kIdleRateMs);
    EXPECT_EQ(observer.updates, 1) << "a closed editor has no idle timer";
    // Drops the update still queued after close, before the stack observer is removed and
    // destroyed.
    Steinberg::UpdateHandler::instance()->cancelUpdates(parameter(kPlain)->unknownCast());
    parameter(kPlain)->removeDependent(&observer);
}

TEST_F(Vst3EditorTest, RetaggedControlFollowsItsNewParameter)
{
    ASSERT_TRUE(editor->open());
    // Retagging after open: rangeB must leave kRange and follow kPlain from now on.
    built.rangeB->setTag(kPlain);
    controller->setParamNormalized(kRange, 0.9);
    EXPECT_FLOAT_EQ(built.rangeA->getValue(), 0.9f);
    EXPECT_NE(built.rangeB->getValue(), 0.9f);
    controller->setParamNormalized(kPlain, 0.2);
    EXPECT_FLOAT_EQ(built.rangeB->getValue(), 0.2f);
    // plainInGroup shares kPlain, so it follows too, through the sub-controller.
    EXPECT_FLOAT_EQ(built.plainInGroup->getValue(), 0.2f);
    handler.log.clear();
    edit(built.rangeB, 0.6f);
    ASSERT_EQ(handler.log.size(), 3u);
    // The middle log line is the perform, sent on the new tag 3.
    EXPECT_EQ(handler.log[1], "perform 3 0.600");
}

TEST_F(Vst3EditorTest, ControlDeletedWhileOpenIsForgotten)
{
    ASSERT_TRUE(editor->open());
    auto* container = built.rangeB->getParentContainer();
    // true makes the container delete the view, so the editor must have dropped its binding to it.
    container->removeView(built.rangeB, true);
    built.rangeB = nullptr;
    // This change must reach only rangeA and must not touch the deleted knob.
    controller->setParamNormalized(kRange, 0.3);
    EXPECT_FLOAT_EQ(built.rangeA->getValue(), 0.3f);
}

TEST_F(Vst3EditorTest, ClosingLeavesEveryParametersDependentsAsBeforeOpening)
{
    const int32_t tags[] = {kRange, kList, kPlain, kUiOnly};
    std::vector<size_t> before;
    for (int32_t tag : tags)
        before.push_back(dependentsOf(parameter(tag)));
    // Three rounds, so a dependent left over by any open/close pair would build up and show as a
    // mismatch.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(editor->open());
        // While open, the editor is registered on kRange as at least one more dependent.
        EXPECT_GT(dependentsOf(parameter(kRange)), before[0]);
        editor->close();
        for (size_t i = 0; i < std::size(tags); ++i)
            EXPECT_EQ(dependentsOf(parameter(tags[i])), before[i]) << "tag " << tags[i];
    }
    // One "Group" sub-controller is destroyed per round.
    EXPECT_EQ(controller->subControllersDestroyed, 3);
}

TEST_F(Vst3EditorTest, FindsTheBoundParameterUnderAWindowPoint)
{
    struct Case
    {
        const char* name;
        CPoint units;
        bool found;
        ParamID tag;
    };
    // Points are in template units. rangeB's centre is (95, 35). The group knob spans 30 to 80 by
    // 120 to 170 in window units. (265, 35) hits the kUiOnly knob. (150, 80) hits no control.
    const Case cases[] = {
        {"knob", {95., 35.}, true, kRange},           {"menu", {150., 20.}, true, kList},
        {"knob_in_group", {45., 145.}, true, kPlain}, {"private_parameter", {265., 35.}, false, 0},
        {"background", {150., 80.}, false, 0},
    };
    ASSERT_TRUE(editor->open());
    ASSERT_TRUE(editor->setZoomFactor(2.));
    Steinberg::Vst::IParameterFinder* asked = nullptr;
    ASSERT_EQ(editor->queryInterface(Steinberg::Vst::IParameterFinder::iid,
                                     reinterpret_cast<void**>(&asked)),
              Steinberg::kResultOk);
    // queryInterface handed back a counted reference, which owned() takes over.
    const IPtr<Steinberg::Vst::IParameterFinder> hostFinder = owned(asked);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // At zoom 2, a unit point maps to twice its coordinates in pixels, which is what both
        // finders receive.
        const CPoint pixels(c.units.x * 2., c.units.y * 2.);
        ParamID tag = 0;
        Steinberg::Vst::EditController* found = nullptr;
        EXPECT_EQ(editor->findParameter(pixels, tag, found), c.found);
        ParamID hostTag = 0;
        // The host-facing interface gets integer pixels and reports through kResultTrue or
        // kResultFalse instead of a bool.
        EXPECT_EQ(hostFinder->findParameter(static_cast<Steinberg::int32>(pixels.x),
                                            static_cast<Steinberg::int32>(pixels.y), hostTag),
                  c.found ? Steinberg::kResultTrue : Steinberg::kResultFalse);
        if (!c.found) continue;
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(hostTag, c.tag);
        EXPECT_EQ(found, controller.get());
    }
}

TEST_F(Vst3EditorTest, ZoomScalesTheFrameAndTheSizeTheHostSees)
{
    // Open offscreen, not in a host's window: the host is not asked.
    EditorHost::HostRunLoop runLoop;
    // A null resize callback: without attaching to a window, nothing should ask the host to
    // resize.
    auto plugFrame = owned(new EditorHost::HostPlugFrame(runLoop, nullptr));
    editor->setFrame(plugFrame);
    ASSERT_TRUE(editor->open());
    struct Case
    {
        const char* name;
        double zoom;
        int width, height;
    };
    const Case cases[] = {
        {"zoom_150", 1.5, 450, 300}, {"zoom_200", 2., 600, 400}, {"back_to_100", 1., 300, 200}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(editor->setZoomFactor(c.zoom));
        EXPECT_EQ(editor->getFrame()->getZoom(), c.zoom);
        Steinberg::ViewRect size;
        editor->getSize(&size);
        EXPECT_EQ(size.getWidth(), c.width);
        EXPECT_EQ(size.getHeight(), c.height);
    }
    // No resize request was made for any of the three zoom changes.
    EXPECT_TRUE(plugFrame->resizeRequests().empty());
    // A zoom chosen while closed is the size the next opening shows.
    editor->close();
    ASSERT_TRUE(editor->setZoomFactor(1.5));
    ASSERT_TRUE(editor->open());
    // Zoom 1.5 set while closed: 300 × 1.5 by 200 × 1.5.
    EXPECT_EQ(editor->getFrame()->getViewSize(), CRect(0., 0., 450., 300.));
    // Detaches the local plug frame before it goes out of scope.
    editor->setFrame(nullptr);
}

TEST_F(Vst3EditorTest, KnobDragMovesItsParameterInTheHostsKnobMode)
{
    // The knob at (70, 10)-(120, 60): its centre is (95, 35); its sweep starts at 7:30 and
    // turns 270 degrees clockwise, so 12 o'clock is 0.5 and 3 o'clock 0.833.
    struct Case
    {
        const char* name;
        Steinberg::Vst::KnobMode mode;
        int32_t modifiers;
        CPoint from, to;
        double expected;
    };
    // From (95, 15) at 12 o'clock to (115, 35) at 3 o'clock is 90 of 270 degrees, or 1/3. Circular
    // mode jumps to the pointer's angle, 5/6. Relative mode adds 1/3 to the starting 0.2. A linear
    // drag of 40 units up is 40/200 = 0.2, giving 0.4. With shift, 60 units up is 0.3 of the
    // range, which the case expects divided by 1.5.
    const Case cases[] = {
        {"circular_jumps_to_the_pointer",
         Steinberg::Vst::kCircularMode,
         0,
         {95., 15.},
         {115., 35.},
         5. / 6.},
        {"relative_circular_turns_from_the_value",
         Steinberg::Vst::kRelativCircularMode,
         0,
         {95., 15.},
         {115., 35.},
         0.2 + 1. / 3.},
        {"linear_200_units_per_range", Steinberg::Vst::kLinearMode, 0, {95., 35.}, {95., -5.}, 0.4},
        {"linear_fine_with_shift",
         Steinberg::Vst::kLinearMode,
         kShift,
         {95., 35.},
         {95., -25.},
         0.2 + 0.3 / 1.5},
    };
    ASSERT_TRUE(editor->open());
    CFrame* frame = editor->getFrame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from 0.2, the base both the relative and linear expectations add to.
        controller->setParamNormalized(kRange, 0.2);
        controller->setKnobMode(c.mode);
        // One idle tick passes after the value and mode change, before the drag starts.
        getPlatformFactory().getTimerQueue().advance(VST3Editor::kIdleRateMs);
        handler.log.clear();
        frame->platformOnMouseDown(c.from, kLButton | c.modifiers);
        for (int step = 1; step <= 4; ++step)
        {
            // Four equal steps from the start point to the end point, the last landing on it.
            const CPoint at(c.from.x + (c.to.x - c.from.x) * step / 4.,
                            c.from.y + (c.to.y - c.from.y) * step / 4.);
            frame->platformOnMouseMoved(at, kLButton | c.modifiers);
        }
        frame->platformOnMouseUp(c.to, kLButton | c.modifiers);
        ASSERT_GE(handler.log.size(), 3u);
        EXPECT_EQ(handler.log.front(), "begin 1");
        EXPECT_EQ(handler.log.back(), "end 1");
        EXPECT_NEAR(handler.lastValue, c.expected, 0.01);
        EXPECT_NEAR(controller->getParamNormalized(kRange), c.expected, 0.01);
        // The drag is on rangeB, and rangeA shows the new value through the shared kRange
        // parameter.
        EXPECT_NEAR(built.rangeA->getValue(), c.expected, 0.01) << "the sibling follows";
    }
}

TEST_F(Vst3EditorTest, RendersOffscreenOnceOpen)
{
    ASSERT_TRUE(editor->open());
    auto surface = renderOffscreen(*editor->getFrame());
    ASSERT_NE(surface, nullptr);
}

// The editor in a host's window on a private X server: attaching opens it, the pointer drags a
// knob through the real window, and removing closes it.
class Vst3EditorWindow : public XvfbSuite<Vst3EditorTest>
{
protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        // If the X server could not be set up, the rest is skipped and the test fails.
        if (HasFatalFailure()) return;
        std::string error;
        host = EditorHost::HostWindow::create(400, 300, error);
        ASSERT_TRUE(host) << error;
        plugFrame = owned(new EditorHost::HostPlugFrame(
            *runLoop, [this](int32_t width, int32_t height) { host->resize(width, height); }));
        editor->setFrame(plugFrame);
    }
    void TearDown() override
    {
        // Detaches the editor from the window and the plug frame before the base TearDown releases
        // it.
        if (editor)
        {
            editor->removed();
            editor->setFrame(nullptr);
        }
        Vst3EditorTest::TearDown();
    }

    std::unique_ptr<EditorHost::HostWindow> host;
    IPtr<EditorHost::HostRunLoop> runLoop = owned(new EditorHost::HostRunLoop);
    IPtr<EditorHost::HostPlugFrame> plugFrame;
};

TEST_F(Vst3EditorWindow, AttachingOpensAndRemovingCloses)
{
    const size_t dependentsBefore = dependentsOf(parameter(kRange));
    ASSERT_EQ(editor->attached(host->viewParent(), Steinberg::kPlatformTypeX11EmbedWindowID),
              Steinberg::kResultTrue);
    // The run loop gets time to process the new child window before its size is read.
    runLoop->runFor(30);
    ASSERT_NE(editor->getFrame(), nullptr);
    // Attaching embedded exactly one child window, sized at the template's 300 by 200.
    ASSERT_EQ(host->children().size(), 1u);
    const auto size = host->size(host->children()[0]);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 300);
    EXPECT_EQ(size->height, 200);

    controller->setKnobMode(Steinberg::Vst::kLinearMode);
    controller->setParamNormalized(kRange, 0.2);
    // Two idle periods, so the mode and the value reach the editor before the drag.
    runLoop->runFor(2 * VST3Editor::kIdleRateMs);
    EditorHost::XTestInput input(*host, *runLoop);
    std::string error;
    ASSERT_TRUE(input.isAvailable(error)) << error;
    handler.log.clear();
    // 40 units up over the second knob: a fifth of the range in linear mode.
    input.drag(95, 55, 95, 15, 8);
    ASSERT_GE(handler.log.size(), 3u);
    EXPECT_EQ(handler.log.front(), "begin 1");
    EXPECT_EQ(handler.log.back(), "end 1");
    EXPECT_NEAR(handler.lastValue, 0.4, 0.01);

    ASSERT_EQ(editor->removed(), Steinberg::kResultTrue);
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(dependentsOf(parameter(kRange)), dependentsBefore);
    // Attaching opened the editor and removing closed it, so the controller sees four events in
    // this order.
    EXPECT_EQ(controller->events,
              (std::vector<std::string>{"open", "attached", "close", "removed"}));
    // No timer may outlive the editor's removal.
    EXPECT_EQ(runLoop->timerCount(), 0u);
}

TEST_F(Vst3EditorWindow, AttachedZoomAsksTheHostAndReopensAtTheZoomInForce)
{
    // The description names no template size, so the host learns the built frame's size as
    // soon as it is attached.
    ASSERT_EQ(editor->attached(host->viewParent(), Steinberg::kPlatformTypeX11EmbedWindowID),
              Steinberg::kResultTrue);
    ASSERT_EQ(plugFrame->resizeRequests().size(), 1u);
    // The first request asks for the built frame's width, 300.
    EXPECT_EQ(plugFrame->resizeRequests()[0].getWidth(), 300);
    EXPECT_EQ(plugFrame->sizesWhenAsked()[0].getWidth(), 0);
    ASSERT_TRUE(editor->setZoomFactor(2.));
    ASSERT_EQ(plugFrame->resizeRequests().size(), 2u);
    // Zoom 2 while attached asks the host for 300 × 2 = 600.
    EXPECT_EQ(plugFrame->resizeRequests()[1].getWidth(), 600);
    EXPECT_EQ(plugFrame->sizesWhenAsked()[1].getWidth(), 300);
    runLoop->runFor(30);
    // The host window follows the request once the run loop has run.
    EXPECT_EQ(host->size(host->children()[0])->width, 600);

    ASSERT_EQ(editor->removed(), Steinberg::kResultTrue);
    ASSERT_EQ(editor->attached(host->viewParent(), Steinberg::kPlatformTypeX11EmbedWindowID),
              Steinberg::kResultTrue);
    // Reattaching opens at the zoom already in force, 2, and the window is already 600 wide.
    EXPECT_EQ(editor->getFrame()->getZoom(), 2.);
    EXPECT_EQ(host->size(host->children()[0])->width, 600);
    EXPECT_EQ(plugFrame->resizeRequests().size(), 2u) << "reopening needs no resize";
}

} // namespace
} // namespace Vantle::Test
