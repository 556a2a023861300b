// The plug-in view in a real X server: a private Xvfb, a host window, the host's run loop and
// IPlugFrame from vantle-editor's host side, and pointer and key input through XTEST.

#include "gui/plugin-bindings/frame_editor_view.h"

#include "gui/lib/controls/control_listener.h"
#include "gui/lib/controls/knob.h"
#include "gui/lib/mouse_observer.h"
#include "gui/lib/timer.h"
#include "tests/support/xvfb_suite.h"
#include "tools/editor/host_plug_frame.h"
#include "tools/editor/host_run_loop.h"
#include "tools/editor/host_window.h"
#include "tools/editor/xtest_input.h"
#include "tools/editor/xvfb_server.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace Vantle::Test
{
namespace
{

using namespace VSTGUI;
using namespace Vantle::EditorHost;
using Steinberg::kPlatformTypeX11EmbedWindowID;
using Steinberg::kResultFalse;
using Steinberg::kResultTrue;

// The knob spans 70..130 by 30..90, so its centre is (100,60), where the input tests put the
// pointer.
constexpr CRect kFrameSize(0., 0., 200., 120.);
constexpr CRect kKnobSize(70., 30., 130., 90.);
// The background as the 0xRRGGBB value host->pixel returns, with the same components as
// kBackgroundColor.
constexpr uint32_t kBackground = 0x283040;
constexpr CColor kBackgroundColor(0x28, 0x30, 0x40);

// Counts edits and keeps the last value, so a test can check begin and end pairs and that the
// listener saw the knob's final value.
class KnobListener : public IControlListener
{
public:
    void valueChanged(CControl* control) override
    {
        ++changes;
        lastValue = control->getValue();
    }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }

    int changes = 0;
    int begins = 0;
    int ends = 0;
    float lastValue = -1.f;
};

// Counts how often the knob is asked to draw, to tell a repaint from a copy of the window's
// backing image.
class CountingKnob : public CKnob
{
public:
    using CKnob::CKnob;
    // Counts every draw request, including the first paint after attaching.
    void draw(CDrawContext* context) override
    {
        ++draws;
        CKnob::draw(context);
    }
    int draws = 0;
};

// Records each view the pointer entered or left, in order.
class HoverObserver : public IMouseObserver
{
public:
    void onMouseEntered(CView* view, CFrame*) override { entered.push_back(view); }
    void onMouseExited(CView* view, CFrame*) override { exited.push_back(view); }
    void onMouseEvent(MouseEvent&, CFrame*) override {}

    std::vector<CView*> entered;
    std::vector<CView*> exited;
};

class EmbeddedView : public XvfbSuite<>
{
protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        // Stops if the base could not give a server; the rest would fail without one.
        if (HasFatalFailure()) return;
        std::string error;
        host = HostWindow::create(400, 300, error);
        ASSERT_TRUE(host) << error;
        auto frame = std::make_unique<CFrame>(kFrameSize);
        frame->setBackgroundColor(kBackgroundColor);
        // Linear mode, so vertical drags change the knob's value.
        frame->setKnobMode(kLinearMode);
        // The frame owns the knob once added; the fixture keeps only a raw pointer to it.
        knob = new CountingKnob(kKnobSize, &listener);
        frame->addView(knob);
        // The view takes the frame by move, and with it the knob.
        view = Steinberg::owned(new FrameEditorView(nullptr, std::move(frame)));
        plugFrame = Steinberg::owned(new HostPlugFrame(
            *runLoop, [this](int32_t width, int32_t height) { host->resize(width, height); }));
        view->setFrame(plugFrame);
        input = std::make_unique<XTestInput>(*host, *runLoop);
        // The input tests need the XTEST extension; without it the test fails here.
        ASSERT_TRUE(input->isAvailable(error)) << error;
    }

    void TearDown() override
    {
        // Runs even for a view never attached, then drops the plug frame.
        if (view)
        {
            view->removed();
            view->setFrame(nullptr);
        }
    }

    Steinberg::tresult attach()
    {
        const auto result = view->attached(host->viewParent(), kPlatformTypeX11EmbedWindowID);
        // 30 ms on the loop lets the new window map and paint before pixels are read.
        runLoop->runFor(30);
        return result;
    }

    std::unique_ptr<HostWindow> host;
    Steinberg::IPtr<HostRunLoop> runLoop = Steinberg::owned(new HostRunLoop);
    Steinberg::IPtr<HostPlugFrame> plugFrame;
    Steinberg::IPtr<FrameEditorView> view;
    std::unique_ptr<XTestInput> input;
    KnobListener listener;
    CountingKnob* knob = nullptr;
};

TEST_F(EmbeddedView, OffersOnlyX11Embedding)
{
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(Steinberg::kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(view->isPlatformTypeSupported(Steinberg::kPlatformTypeNSView), kResultFalse);
    // A null type is refused rather than dereferenced.
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);
    EXPECT_EQ(view->attached(host->viewParent(), Steinberg::kPlatformTypeHWND), kResultFalse);
    // A refused attach leaves no child window behind.
    EXPECT_TRUE(host->children().empty());
}

TEST_F(EmbeddedView, NeedsTheHostsRunLoop)
{
    view->setFrame(nullptr);
    // With no plug frame, and so no run loop reaching the view, attaching fails and opens no
    // window.
    EXPECT_EQ(attach(), kResultFalse);
    EXPECT_TRUE(host->children().empty());
}

TEST_F(EmbeddedView, AttachesAsChildWindowAndShowsTheFrame)
{
    ASSERT_EQ(attach(), kResultTrue);
    const auto children = host->children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0], view->getPlatformWindow());
    const auto size = host->size(children[0]);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 200);
    EXPECT_EQ(size->height, 120);
    Steinberg::ViewRect rect;
    ASSERT_EQ(view->getSize(&rect), kResultTrue);
    EXPECT_EQ(rect.getWidth(), 200);
    EXPECT_EQ(rect.getHeight(), 120);
    // (5,5) is inside the frame and shows its background; past x=200 only the host's own window
    // shows.
    EXPECT_EQ(host->pixel(5, 5), kBackground);
    // The host's own black shows past the frame's right edge.
    EXPECT_EQ(host->pixel(210, 5), 0u);
    // One handler on the run loop for the window's events.
    EXPECT_EQ(runLoop->eventHandlerCount(), 1u);
}

TEST_F(EmbeddedView, IdleEditorKeepsNoTimerAndRepaintsOnlyWhenDirty)
{
    ASSERT_EQ(attach(), kResultTrue);
    // An idle, clean editor keeps no timer; invalidating the knob adds one, and once painted
    // within 50 ms the timer goes away.
    EXPECT_EQ(runLoop->timerCount(), 0u);
    knob->setValue(0.5f);
    knob->invalid();
    EXPECT_EQ(runLoop->timerCount(), 1u);
    runLoop->runFor(50);
    EXPECT_FALSE(view->getFrame()->hasDirtyRegion());
    EXPECT_EQ(runLoop->timerCount(), 0u);
}

TEST_F(EmbeddedView, ZoomAndContentScaleResizeTheWindowOnceTheHostGrantsTheSize)
{
    // Every host that grants the size ends with the same window; the view asks while getSize
    // still answers the size in force.
    using Policy = HostPlugFrame::Policy;
    struct Case
    {
        const char* name;
        Policy policy;
        double zoom;
        float contentScale;
        int width, height;
    };
    // Each size is 200x120 times zoom times content scale, e.g. 200×1.5×2 = 600 and 120×1.5×2 =
    // 360. Cases run in order on one attached view, each starting from the last, and the final
    // case returns to 200x120.
    const Case cases[] = {
        {"like_the_sdk_host_150", Policy::kCompareWithGetSize, 1.5, 1.f, 300, 180},
        {"like_the_sdk_host_150_on_scale_2", Policy::kCompareWithGetSize, 1.5, 2.f, 600, 360},
        {"resize_then_on_size_200", Policy::kResizeThenOnSize, 2., 1.f, 400, 240},
        {"resize_only_150", Policy::kResizeOnly, 1.5, 1.f, 300, 180},
        {"back_to_100", Policy::kCompareWithGetSize, 1., 1.f, 200, 120},
    };
    ASSERT_EQ(attach(), kResultTrue);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        plugFrame->setPolicy(c.policy);
        Steinberg::ViewRect before;
        view->getSize(&before);
        // The index of this step's first request in the frame's list.
        const size_t asked = plugFrame->resizeRequests().size();
        view->setContentScaleFactor(c.contentScale);
        ASSERT_TRUE(view->setZoomFactor(c.zoom));
        runLoop->runFor(30);
        ASSERT_GT(plugFrame->resizeRequests().size(), asked);
        EXPECT_EQ(plugFrame->resizeRequests().back().getWidth(), c.width);
        EXPECT_EQ(plugFrame->resizeRequests().back().getHeight(), c.height);
        // The first request of the step found the size of the step before.
        EXPECT_EQ(plugFrame->sizesWhenAsked()[asked].getWidth(), before.getWidth());
        EXPECT_EQ(view->getZoomFactor(), c.zoom);
        const auto child = host->size(view->getPlatformWindow());
        ASSERT_TRUE(child);
        EXPECT_EQ(child->width, c.width);
        EXPECT_EQ(child->height, c.height);
        // The host window itself was grown to the granted width.
        const auto shown = host->size(host->id());
        EXPECT_EQ(shown->width, c.width);
        Steinberg::ViewRect rect;
        view->getSize(&rect);
        EXPECT_EQ(rect.getWidth(), c.width);
        EXPECT_EQ(rect.getHeight(), c.height);
        // The frame fills the new size: its background shows at the far corner.
        EXPECT_EQ(host->pixel(c.width - 2, c.height - 2), kBackground);
    }
}

TEST_F(EmbeddedView, ARefusedZoomLeavesTheZoomAndWindowInForce)
{
    ASSERT_EQ(attach(), kResultTrue);
    // With kRefuse both the zoom and the content scale are asked as 400 and 300 and refused, yet
    // setContentScaleFactor still reports success.
    plugFrame->setPolicy(HostPlugFrame::Policy::kRefuse);
    EXPECT_FALSE(view->setZoomFactor(2.));
    EXPECT_EQ(view->setContentScaleFactor(1.5f), kResultTrue);
    runLoop->runFor(30);
    ASSERT_EQ(plugFrame->resizeRequests().size(), 2u);
    EXPECT_EQ(plugFrame->resizeRequests()[0].getWidth(), 400);
    EXPECT_EQ(plugFrame->resizeRequests()[1].getWidth(), 300);
    EXPECT_EQ(view->getZoomFactor(), 1.);
    EXPECT_EQ(view->getFrame()->getZoom(), 1.);
    Steinberg::ViewRect rect;
    view->getSize(&rect);
    EXPECT_EQ(rect.getWidth(), 200);
    EXPECT_EQ(rect.getHeight(), 120);
    EXPECT_EQ(host->size(view->getPlatformWindow())->width, 200);

    // A later request that the host grants starts from the scale in force, not the refused one.
    plugFrame->setPolicy(HostPlugFrame::Policy::kCompareWithGetSize);
    // Granted, zoom 1.5 is applied at content scale 1, the scale in force: 200×1.5 = 300, not the
    // 450 the refused 1.5 scale would give.
    EXPECT_TRUE(view->setZoomFactor(1.5));
    view->getSize(&rect);
    EXPECT_EQ(rect.getWidth(), 300);
}

TEST_F(EmbeddedView, NotAttachedTheScaleIsTakenAtOnceWithoutAskingTheHost)
{
    // Unattached, 200×1.5×2 = 600 and 120×1.5×2 = 360 take effect without a request, and attaching
    // then opens at 600, still without one.
    EXPECT_TRUE(view->setZoomFactor(1.5));
    EXPECT_EQ(view->setContentScaleFactor(2.f), kResultTrue);
    Steinberg::ViewRect rect;
    view->getSize(&rect);
    EXPECT_EQ(rect.getWidth(), 600);
    EXPECT_EQ(rect.getHeight(), 360);
    EXPECT_TRUE(plugFrame->resizeRequests().empty());
    ASSERT_EQ(attach(), kResultTrue);
    EXPECT_EQ(host->size(view->getPlatformWindow())->width, 600);
    EXPECT_TRUE(plugFrame->resizeRequests().empty());
}

TEST_F(EmbeddedView, OnSizeOfAnotherSizeKeepsTheFrameAtTheSizeInForce)
{
    ASSERT_EQ(attach(), kResultTrue);
    Steinberg::ViewRect odd(0, 0, 250, 100);
    // onSize accepts a size that differs from the one in force but leaves the frame at 200x120 and
    // zoom 1.
    EXPECT_EQ(view->onSize(&odd), kResultTrue);
    Steinberg::ViewRect rect;
    view->getSize(&rect);
    EXPECT_EQ(rect.getWidth(), 200);
    EXPECT_EQ(rect.getHeight(), 120);
    EXPECT_EQ(view->getFrame()->getZoom(), 1.);
    Steinberg::ViewRect candidate(10, 10, 260, 110);
    // The candidate keeps its left and top and is given the size in force: 10+200 = 210 and 10+120
    // = 130.
    ASSERT_EQ(view->checkSizeConstraint(&candidate), kResultTrue);
    EXPECT_EQ(candidate.left, 10);
    EXPECT_EQ(candidate.right, 210);
    EXPECT_EQ(candidate.bottom, 130);
    EXPECT_EQ(view->onSize(nullptr), Steinberg::kInvalidArgument);
}

// Runs a hook inside each resizeView before answering as its policy says.
class HookedPlugFrame : public HostPlugFrame
{
public:
    using HostPlugFrame::HostPlugFrame;
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override
    {
        // The hook sees the requested rect before the base class answers by its policy.
        if (hook) hook(*newSize);
        return HostPlugFrame::resizeView(view, newSize);
    }
    std::function<void(const Steinberg::ViewRect&)> hook;
};

// Zoom 1.5 asks for 300, and inside that request the hook zooms to 2. The second request waits,
// then asks for 400 while getSize reports the granted 300. The outer call returns false because
// the later zoom is in force.
TEST_F(EmbeddedView, RequestsMadeWhileTheHostIsAskedFollowInTurn)
{
    auto hooked = Steinberg::owned(new HookedPlugFrame(
        *runLoop, [this](int32_t width, int32_t height) { host->resize(width, height); },
        HostPlugFrame::Policy::kCompareWithGetSize));
    view->setFrame(hooked);
    ASSERT_EQ(attach(), kResultTrue);
    std::vector<int> allowedWidths;
    hooked->hook = [&](const Steinberg::ViewRect&)
    {
        // A 1x1 candidate is replaced with the width the view allows at this moment.
        Steinberg::ViewRect candidate(0, 0, 1, 1);
        view->checkSizeConstraint(&candidate);
        allowedWidths.push_back(candidate.getWidth());
        // A second zoom asked from inside the first request waits for it to end.
        if (allowedWidths.size() == 1)
        {
            EXPECT_TRUE(view->setZoomFactor(2.));
        }
    };
    EXPECT_FALSE(view->setZoomFactor(1.5)) << "the later request is the one in force";
    ASSERT_EQ(hooked->resizeRequests().size(), 2u);
    EXPECT_EQ(hooked->resizeRequests()[0].getWidth(), 300);
    EXPECT_EQ(hooked->resizeRequests()[1].getWidth(), 400);
    EXPECT_EQ(hooked->sizesWhenAsked()[1].getWidth(), 300);
    EXPECT_EQ(allowedWidths, (std::vector<int>{300, 400}));
    EXPECT_EQ(view->getZoomFactor(), 2.);
    runLoop->runFor(30);
    EXPECT_EQ(host->size(view->getPlatformWindow())->width, 400);
    view->removed();
    // Put back the fixture's plug frame for TearDown.
    view->setFrame(plugFrame);
}

TEST_F(EmbeddedView, AHostRemovingTheViewWhileAskedLeavesItUsable)
{
    auto hooked = Steinberg::owned(new HookedPlugFrame(
        *runLoop, [this](int32_t width, int32_t height) { host->resize(width, height); }));
    view->setFrame(hooked);
    ASSERT_EQ(attach(), kResultTrue);
    // The host removes the view in the middle of the request.
    hooked->hook = [&](const Steinberg::ViewRect&) { view->removed(); };
    EXPECT_TRUE(view->setZoomFactor(1.5));
    // The zoom is still taken, and the view has no window left.
    EXPECT_EQ(view->getPlatformWindow(), 0u);
    Steinberg::ViewRect rect;
    view->getSize(&rect);
    EXPECT_EQ(rect.getWidth(), 300);
    hooked->hook = nullptr;
    ASSERT_EQ(attach(), kResultTrue);
    // Reattaching opens at 300 without asking the host again.
    EXPECT_EQ(hooked->resizeRequests().size(), 1u);
    EXPECT_EQ(host->size(view->getPlatformWindow())->width, 300);
    view->removed();
    view->setFrame(plugFrame);
}

TEST_F(EmbeddedView, RemovedLeavesNoWindowNoHandlerNoTimer)
{
    ASSERT_EQ(attach(), kResultTrue);
    const uint32_t child = view->getPlatformWindow();
    // Leaves a repaint pending, so removal also has a timer to drop.
    knob->invalid();
    ASSERT_EQ(view->removed(), kResultTrue);
    // Syncing with the server first, so window destruction is visible before checking.
    host->sync();
    EXPECT_TRUE(host->children().empty());
    EXPECT_FALSE(host->exists(child));
    EXPECT_EQ(runLoop->eventHandlerCount(), 0u);
    EXPECT_EQ(runLoop->timerCount(), 0u);
    EXPECT_EQ(view->getPlatformWindow(), 0u);
    // Attachable again after removal, as hosts do when a window is reopened.
    EXPECT_EQ(attach(), kResultTrue);
    EXPECT_EQ(host->children().size(), 1u);
}

TEST_F(EmbeddedView, DragOverKnobChangesItsValueThroughTheListener)
{
    // A linear drag sweeps the range over 200 view units, so 40 up adds 0.2 at any zoom.
    struct Case
    {
        const char* name;
        double zoom;
    };
    const Case cases[] = {{"zoom_100", 1.}, {"zoom_200", 2.}};
    ASSERT_EQ(attach(), kResultTrue);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        view->setZoomFactor(c.zoom);
        knob->setValue(0.25f);
        // Resets the counts between cases.
        listener = {};
        const int x = static_cast<int>(kKnobSize.getCenter().x * c.zoom);
        const int y = static_cast<int>(kKnobSize.getCenter().y * c.zoom);
        // An 8-step drag straight up from the knob's centre.
        input->drag(x, y, x, y - static_cast<int>(40 * c.zoom), 8);
        EXPECT_EQ(listener.begins, 1);
        EXPECT_EQ(listener.ends, 1);
        EXPECT_GT(listener.changes, 0);
        EXPECT_NEAR(knob->getValue(), 0.45f, 0.01f);
        EXPECT_EQ(listener.lastValue, knob->getValue());
    }
}

TEST_F(EmbeddedView, WheelOverKnobStepsItsValue)
{
    ASSERT_EQ(attach(), kResultTrue);
    knob->setValue(0.5f);
    input->moveTo(100, 60);
    input->wheel(2);
    // Each notch moves the value by 0.1: 0.5 + 2×0.1 = 0.7, then 0.7 − 3×0.1 = 0.4.
    EXPECT_NEAR(knob->getValue(), 0.7f, 1e-5f);
    input->wheel(-3);
    EXPECT_NEAR(knob->getValue(), 0.4f, 1e-5f);
}

TEST_F(EmbeddedView, ToolkitTimerStartedByAnEventRunsOnTheHostsLoop)
{
    // A 10 ms timer, started by a wheel click after the editor idled, fires at most once per
    // 10 ms since its start: the idle time before it is not made up in a burst.
    using Clock = std::chrono::steady_clock;
    constexpr int kPeriodMs = 10;
    constexpr int kFires = 5;
    ASSERT_EQ(attach(), kResultTrue);
    int fired = 0;
    int mostAhead = 0;
    Clock::time_point startedAt;
    std::unique_ptr<CVSTGUITimer> animation;
    auto onFire = [&](CVSTGUITimer* timer)
    {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - startedAt);
        // fired minus the whole periods elapsed since the start. At 25 ms, two periods have
        // passed, so a third fire would make it 1 and fail the check.
        mostAhead = std::max(mostAhead, ++fired - static_cast<int>(ms.count() / kPeriodMs));
        if (fired == kFires) timer->stop();
    };
    // Starts the timer from the knob's value change, so it begins inside the handling of an input
    // event.
    class StartsTimer : public IControlListener
    {
    public:
        explicit StartsTimer(std::function<void()> start)
            : start(std::move(start))
        {
        }
        void valueChanged(CControl*) override { start(); }
        std::function<void()> start;
    } starter(
        [&]
        {
            startedAt = Clock::now();
            animation = std::make_unique<CVSTGUITimer>(onFire, kPeriodMs);
        });
    knob->setListener(&starter);
    input->moveTo(100, 60);
    // 300 ms of idling with no timer before the wheel click starts one.
    runLoop->runFor(300);
    ASSERT_EQ(runLoop->timerCount(), 0u);
    input->wheel(1);
    // Waits up to 2000 ms for five fires.
    EXPECT_TRUE(runLoop->runUntil([&] { return fired == kFires; }, 2000));
    runLoop->runFor(30);
    EXPECT_EQ(fired, kFires);
    EXPECT_LE(mostAhead, 0);
    // Stopped and nothing dirty: the idle timer is gone again.
    EXPECT_EQ(runLoop->timerCount(), 0u);
    // Puts back the fixture's listener.
    knob->setListener(&listener);
}

TEST_F(EmbeddedView, DoubleClickOnKnobRestoresItsDefault)
{
    ASSERT_EQ(attach(), kResultTrue);
    knob->setDefaultValue(0.3f);
    knob->setValue(0.8f);
    input->moveTo(100, 60);
    input->press(1);
    input->release(1);
    // A single click leaves the value; the second click within the double-click time restores the
    // default, 0.3.
    EXPECT_EQ(knob->getValue(), 0.8f);
    input->press(1);
    input->release(1);
    EXPECT_EQ(knob->getValue(), 0.3f);
}

TEST_F(EmbeddedView, KeysUnderThePointerReachTheFocusView)
{
    ASSERT_EQ(attach(), kResultTrue);
    view->getFrame()->setFocusView(knob);
    knob->setValue(0.5f);
    input->moveTo(100, 60);
    ASSERT_TRUE(input->typeKey(XK_Up));
    // Up adds 0.1 and Left takes 0.1 off, each key its own begin and end, hence two of each.
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-5f);
    ASSERT_TRUE(input->typeKey(XK_Left));
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5f);
    EXPECT_EQ(listener.begins, 2);
    EXPECT_EQ(listener.ends, 2);
}

TEST_F(EmbeddedView, PointerEnteringAndLeavingReachesTheViews)
{
    ASSERT_EQ(attach(), kResultTrue);
    // Past the frame's window, over the host's own.
    input->moveTo(300, 250);
    HoverObserver observer;
    view->getFrame()->registerMouseObserver(&observer);
    input->moveTo(100, 60);
    input->moveTo(300, 250);
    view->getFrame()->unregisterMouseObserver(&observer);
    EXPECT_NE(std::find(observer.entered.begin(), observer.entered.end(), knob),
              observer.entered.end());
    EXPECT_NE(std::find(observer.exited.begin(), observer.exited.end(), knob),
              observer.exited.end());
}

TEST_F(EmbeddedView, ExposedAreaIsCopiedBackWithoutRedrawingViews)
{
    ASSERT_EQ(attach(), kResultTrue);
    const int drawsBefore = knob->draws;
    ASSERT_GT(drawsBefore, 0);
    const uint32_t knobPixelBefore = *host->pixel(100, 31);

    // A window of another client covers the frame and goes away again.
    xcb_connection_t* c = host->getConnection();
    const xcb_window_t cover = xcb_generate_id(c);
    // Values in the order of the mask bits: a white background, then override-redirect so no
    // window manager moves the cover.
    const uint32_t values[] = {0xFFFFFF, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, cover, host->id(), 0, 0, 200, 120, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, cover);
    host->sync();
    runLoop->runFor(30);
    // The cover hides the frame before it goes away.
    ASSERT_EQ(host->pixel(5, 5), 0xFFFFFFu);
    xcb_destroy_window(c, cover);
    host->sync();
    runLoop->runFor(30);

    EXPECT_EQ(host->pixel(5, 5), kBackground);
    EXPECT_EQ(host->pixel(100, 31), knobPixelBefore);
    // The pixels come back while the knob's draw count stays the same, so the area was copied from
    // the backing image, not redrawn.
    EXPECT_EQ(knob->draws, drawsBefore);
}

TEST_F(EmbeddedView, LostServerStopsTheRunLoopCallbacks)
{
    std::string error;
    auto ownServer = XvfbServer::start(error);
    ASSERT_TRUE(ownServer) << error;
    auto ownHost = HostWindow::create(300, 200, error);
    ASSERT_TRUE(ownHost) << error;
    // Attached to a host window created after ownServer was started, so that server's end can be
    // observed.
    ASSERT_EQ(view->attached(ownHost->viewParent(), kPlatformTypeX11EmbedWindowID), kResultTrue);
    runLoop->runFor(30);
    ASSERT_EQ(runLoop->eventHandlerCount(), 1u);
    // Destroys the server object; the run loop must then drop the dead connection's handler.
    ownServer.reset();
    // A pending repaint, whose timer must also be dropped once the connection is lost.
    knob->invalid();
    // A dead connection's descriptor stays readable; still listening would spin the loop.
    runLoop->runFor(50);
    EXPECT_EQ(runLoop->eventHandlerCount(), 0u);
    EXPECT_EQ(runLoop->timerCount(), 0u);
    // Removal still succeeds with the server gone.
    EXPECT_EQ(view->removed(), kResultTrue);
}

} // namespace
} // namespace Vantle::Test
