/*
 * Tests CFrame zoom, dirty-region rendering, mouse hit testing and capture, enter and exit
 * notification, and gesture cancellation. ProbeView counts its draws and logs each mouse call with
 * the point it received, and it can refuse presses. RecordingObserver logs enter and exit by each
 * view's "name" attribute and logs presses. Each test builds a frame, adds views, feeds
 * pixel-space platform events, and checks the logs, the draw counts and the rectangles.
 */
#include "gui/lib/controls/knob.h"
#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"
#include "gui/platform/platform_factory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// Counts how often it is drawn and records the mouse calls it gets.
class ProbeView : public CView
{
public:
    // With takesPress false, onMouseDown returns not handled. This is used to test how a declining
    // view blocks or passes a press.
    explicit ProbeView(const CRect& size, bool takesPress = true)
        : CView(size)
        , takesPress(takesPress)
    {
    }
    void draw(CDrawContext*) override { ++draws; }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        log.push_back("down");
        points.push_back(where);
        return takesPress ? kMouseEventHandled : kMouseEventNotHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        log.push_back("move");
        points.push_back(where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        log.push_back("up");
        points.push_back(where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseCancel() override
    {
        log.push_back("cancel");
        return kMouseEventHandled;
    }

    bool takesPress;
    int draws = 0;
    std::vector<std::string> log;
    std::vector<CPoint> points;
};

class RecordingObserver : public IMouseObserver
{
public:
    void onMouseEntered(CView* view, CFrame*) override { log.push_back("enter " + name(view)); }
    void onMouseExited(CView* view, CFrame*) override { log.push_back("exit " + name(view)); }
    void onMouseEvent(MouseEvent& event, CFrame*) override
    {
        if (event.type == EventType::MouseDown) log.push_back("press");
    }
    // Views without a "name" attribute are logged as "?".
    static std::string name(CView* view)
    {
        const std::string* n = view->getAttribute("name");
        return n ? *n : "?";
    }
    std::vector<std::string> log;
};

TEST(CFrameZoom, ScalesThePixelSizeAndTheRenderNotTheViews)
{
    CFrame frame(CRect(0, 0, 960, 600));
    auto* view = new ProbeView(CRect(100, 100, 200, 150));
    frame.addView(view);
    // Zoom 2 doubles the frame's pixel size, while its unit size and the child's rectangle stay in
    // units. The offscreen render takes the pixel size.
    ASSERT_TRUE(frame.setZoom(2.));
    EXPECT_EQ(frame.getViewSize(), CRect(0, 0, 1920, 1200));
    EXPECT_EQ(frame.getUnitSize(), CRect(0, 0, 960, 600));
    EXPECT_EQ(view->getViewSize(), CRect(100, 100, 200, 150));
    const auto surface = renderOffscreen(frame);
    EXPECT_EQ(surface->getPixelWidth(), 1920);
    EXPECT_EQ(surface->getPixelHeight(), 1200);

    ASSERT_TRUE(frame.setZoom(1.25));
    // 960 * 1.25 = 1200 and 600 * 1.25 = 750.
    EXPECT_EQ(frame.getViewSize(), CRect(0, 0, 1200, 750));
    // Zoom 0 is refused and the previous zoom of 1.25 is kept.
    EXPECT_FALSE(frame.setZoom(0.));
    EXPECT_EQ(frame.getZoom(), 1.25);
}

TEST(CFrameInvalidation, SettersMarkDirtyRectanglesAndOnlyRenderPaints)
{
    CFrame frame(CRect(0, 0, 400, 300));
    auto* group = new CViewContainer(CRect(100, 50, 300, 250));
    auto* knob = new CKnob(CRect(10, 20, 58, 68));
    auto* probe = new ProbeView(CRect(0, 0, 20, 20));
    group->addView(knob);
    frame.addView(group);
    frame.addView(probe);
    frame.setZoom(2.);
    // An 800 by 600 surface at scale 1 matches the 400 by 300 frame at zoom 2.
    auto surface = getPlatformFactory().createOffscreen(800, 600, 1.);
    // A first full render clears the dirty region, so the later checks see only the knob's change.
    frame.render(surface->getDrawContext());
    ASSERT_FALSE(frame.hasDirtyRegion());
    const int drawsBefore = probe->draws;

    knob->setValue(0.3f);
    EXPECT_EQ(probe->draws, drawsBefore) << "a setter never paints";
    ASSERT_TRUE(frame.hasDirtyRegion());
    // The knob spans 110..158 by 70..118 in frame units (group offset 100, 50 plus knob 10, 20).
    // Doubled, that gives 220, 140, 316, 236.
    EXPECT_EQ(frame.getDirtyRect(), CRect(220, 140, 316, 236)) << "knob area in pixels at zoom 2";

    const CRect painted = frame.render(surface->getDrawContext());
    EXPECT_EQ(painted, CRect(220, 140, 316, 236));
    EXPECT_EQ(probe->draws, drawsBefore) << "views outside the dirty area are not drawn";
    EXPECT_FALSE(frame.hasDirtyRegion());

    knob->setValue(0.3f);
    // Setting the same value again marks nothing, and the next render paints an empty rectangle.
    EXPECT_FALSE(frame.hasDirtyRegion()) << "an unchanged value marks nothing";
    EXPECT_TRUE(frame.render(surface->getDrawContext()).isEmpty());
}

TEST(CFrameMouse, PressGoesToTheTopmostMouseEnabledViewInLocalCoordinates)
{
    CFrame frame(CRect(0, 0, 400, 300));
    auto* group = new CViewContainer(CRect(100, 100, 300, 200));
    auto* below = new ProbeView(CRect(10, 10, 60, 60));
    auto* cover = new ProbeView(CRect(0, 0, 100, 100));
    cover->setMouseEnabled(false);
    group->addView(below);
    group->addView(cover);
    frame.addView(group);
    frame.setZoom(2.);

    // Pixel 240 is unit 120, which is 20 inside the group. cover is mouse-disabled, so below,
    // beneath it, takes the press.
    frame.platformOnMouseDown({240, 240}, kLButton); // (120, 120) units
    frame.platformOnMouseMoved({900, 900}, kLButton);
    frame.platformOnMouseUp({900, 900}, kLButton);
    EXPECT_TRUE(cover->log.empty());
    ASSERT_EQ(below->log, (std::vector<std::string>{"down", "move", "up"}))
        << "the press captures: moves and release follow it outside";
    EXPECT_EQ(below->points[0], CPoint(20, 20)) << "in the group's coordinates";
    // Pixel 900 is unit 450, which is 350 in group coordinates. The moves are delivered outside
    // below's own rectangle.
    EXPECT_EQ(below->points[1], CPoint(350, 350));

    // A mouse-disabled container hides its whole subtree from the mouse.
    group->setMouseEnabled(false);
    frame.platformOnMouseDown({240, 240}, kLButton);
    // below's log keeps its three entries, so the press reached no view inside the disabled group.
    EXPECT_EQ(below->log.size(), 3u);
}

TEST(CFrameMouse, OpaqueViewThatDeclinesStopsThePressTransparentOneLetsItThrough)
{
    CFrame frame(CRect(0, 0, 100, 100));
    auto* below = new ProbeView(CRect(0, 0, 50, 50));
    auto* above = new ProbeView(CRect(0, 0, 50, 50), false);
    frame.addView(below);
    frame.addView(above);
    // above is opaque and declines the press, so the press goes no further and below hears
    // nothing.
    frame.platformOnMouseDown({10, 10}, kLButton);
    EXPECT_TRUE(below->log.empty());
    above->setTransparency(true);
    // Once above is transparent, the same declined press falls through to below.
    frame.platformOnMouseDown({10, 10}, kLButton);
    EXPECT_EQ(below->log, std::vector<std::string>{"down"});
}

TEST(CFrameMouse, ObserversHearEnterAndExitOfContainersAndLeavesInOrder)
{
    CFrame frame(CRect(0, 0, 400, 300));
    auto* group = new CViewContainer(CRect(100, 100, 200, 200));
    group->setAttribute("name", "group");
    auto* knob = new CKnob(CRect(10, 10, 50, 50));
    knob->setAttribute("name", "knob");
    group->addView(knob);
    frame.addView(group);
    RecordingObserver observer;
    frame.registerMouseObserver(&observer);

    // The group spans 100..200 and the knob spans 110..150. Point 120 enters only the group, 130
    // enters the knob, 180 leaves the knob, and 10 leaves the group. Leaving the frame exits the
    // inner view before the outer one.
    frame.platformOnMouseMoved({120, 120}, {});
    frame.platformOnMouseMoved({130, 130}, {});
    frame.platformOnMouseMoved({180, 180}, {});
    frame.platformOnMouseMoved({10, 10}, {});
    frame.platformOnMouseMoved({130, 130}, {});
    frame.platformOnMouseExited();
    EXPECT_EQ(observer.log,
              (std::vector<std::string>{"enter group", "enter knob", "exit knob", "exit group",
                                        "enter group", "enter knob", "exit knob", "exit group"}));

    // Removed views are forgotten: no exit for a view that left the tree.
    observer.log.clear();
    frame.platformOnMouseMoved({130, 130}, {});
    group->removeView(knob);
    // The knob was removed while hovered, so moving away reports an exit only for the group.
    frame.platformOnMouseMoved({10, 10}, {});
    EXPECT_EQ(observer.log, (std::vector<std::string>{"enter group", "enter knob", "exit group"}));
    // The observer is declared after the frame and so is destroyed first. It is unregistered here,
    // before that happens.
    frame.unregisterMouseObserver(&observer);
}

// The view that took a press owns the mouse until that button is released; losing it in any
// other way is a cancel, so it always learns that its gesture ended.
TEST(CFrameMouse, TheViewThatTookAPressKeepsTheMouseUntilItsReleaseOrACancel)
{
    // A fresh frame per case, with a group holding a and b side by side, so no capture carries
    // over between cases.
    struct Rig
    {
        Rig()
        {
            group->addView(a);
            group->addView(b);
            frame.addView(group);
        }
        CFrame frame{CRect(0, 0, 400, 300)};
        CViewContainer* group = new CViewContainer(CRect(0, 0, 200, 100));
        ProbeView* a = new ProbeView(CRect(10, 10, 60, 60));
        ProbeView* b = new ProbeView(CRect(100, 10, 150, 60));
    };
    const CPoint overA(20, 20);
    const CPoint overB(120, 20);
    struct Case
    {
        const char* name;
        std::function<void(Rig&)> act;
        std::vector<std::string> a;
        std::vector<std::string> b;
    };
    const Case cases[] = {
        {"second_button_pressed_and_released_over_another_view",
         [&](Rig& r)
         {
             // A right-button press and release made while the left button is held reach b as
             // nothing. a gets only its down, one move and its left release.
             r.frame.platformOnMouseDown(overA, kLButton);
             r.frame.platformOnMouseDown(overB, kLButton | kRButton);
             r.frame.platformOnMouseUp(overB, kRButton);
             r.frame.platformOnMouseMoved(overB, kLButton);
             r.frame.platformOnMouseUp(overB, kLButton);
         },
         {"down", "move", "up"},
         {}},
        {"release_lost_then_another_press",
         [&](Rig& r)
         {
             // A middle press with no left button held means a's release was lost. a is cancelled
             // and b takes the new press.
             r.frame.platformOnMouseDown(overA, kLButton);
             r.frame.platformOnMouseDown(overB, kMButton);
         },
         {"down", "cancel"},
         {"down"}},
        {"owner_removed_with_its_container",
         [&](Rig& r)
         {
             r.frame.platformOnMouseDown(overA, kLButton);
             // The marker shows that the cancel arrives when the group is removed, not at the
             // later release.
             r.a->log.push_back("removing");
             r.frame.removeView(r.group, false);
             r.frame.platformOnMouseUp(overA, kLButton);
             // The group is re-added so that it is back in the frame when the rig is destroyed.
             r.frame.addView(r.group);
         },
         {"down", "removing", "cancel"},
         {}},
        {"window_lost_the_mouse",
         [&](Rig& r)
         {
             r.frame.platformOnMouseDown(overA, kLButton);
             // After the cancel, the later release reaches no view.
             r.frame.platformOnMouseCancel();
             r.frame.platformOnMouseUp(overA, kLButton);
         },
         {"down", "cancel"},
         {}},
        {"modal_view_opened",
         [&](Rig& r)
         {
             r.frame.platformOnMouseDown(overA, kLButton);
             // Opening a modal view cancels a's gesture, and the release that follows goes
             // nowhere.
             r.frame.setModalView(new CView(CRect(300, 200, 350, 250)));
             r.frame.platformOnMouseUp(overA, kLButton);
         },
         {"down", "cancel"},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.act(rig);
        EXPECT_EQ(rig.a->log, c.a);
        EXPECT_EQ(rig.b->log, c.b);
    }
}

TEST(CFrameMouse, ViewRemovedDuringItsOwnEventLivesUntilTheDispatchEnds)
{
    class SelfRemoving : public ProbeView
    {
    public:
        using ProbeView::ProbeView;
        CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
        {
            // The view is removed from its container inside its own handler. The base call below
            // then touches its log, so the frame must keep it alive until the dispatch ends.
            getParentContainer()->removeView(this);
            return ProbeView::onMouseDown(where, buttons); // still alive here
        }
    };
    CFrame frame(CRect(0, 0, 100, 100));
    frame.addView(new SelfRemoving(CRect(0, 0, 50, 50)));
    frame.platformOnMouseDown({10, 10}, kLButton);
    // After the dispatch the view is gone from the frame.
    EXPECT_EQ(frame.getNbViews(), 0u);
}

} // namespace
} // namespace Vantle::Test
