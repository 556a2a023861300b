/*
 * Tests UIViewSwitchContainer, which shows one of its "template-names" templates, chosen by the
 * value of the control named in "template-switch-control". SwitchRig builds the editor and
 * attaches it to a CFrame, and attaching builds the first page of each switch. A control change
 * builds the new page with the container's controller and takes the old page out of the tree. The
 * old page's views and sub-controllers are deleted only on a later tick of the platform timer
 * queue, which settle() advances. A fade keeps the old page visible until its time runs out.
 */
#include "description_test_support.h"

#include "gui/lib/controls/on_off_button.h"
#include "gui/lib/controls/segment_button.h"
#include "gui/lib/frame.h"
#include "gui/platform/platform_factory.h"
#include "gui/uidescription/ui_view_switch_container.h"
#include "gui/uidescription/uidescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// A power switch: icon pages chosen by "Active", the button over them; and a
// tab row whose pages hold a sub-controller and a switch of their own.
constexpr const char* kSwitches = R"({"vstgui-ui-description": {
  "control-tags": {"Active": "14", "Tab": "-3", "Self": "99"},
  "templates": {
    "Editor": {"attributes": {"class": "CViewContainer", "size": "200, 100", "uidesc-label": "root"},
      "children": {
        "UIViewSwitchContainer": {"attributes": {"uidesc-label": "power", "size": "16, 16",
            "template-names": "Off,On", "template-switch-control": "Active"}},
        "COnOffButton": {"attributes": {"uidesc-label": "button", "size": "24, 24",
            "control-tag": "Active"}},
        "CSegmentButton": {"attributes": {"uidesc-label": "tabs", "origin": "0, 30",
            "size": "100, 20", "control-tag": "Tab", "segment-names": "A,B,C"}},
        "UIViewSwitchContainer": {"attributes": {"uidesc-label": "pages", "origin": "0, 50",
            "size": "100, 50", "template-names": "PageA,PageB,PageC",
            "template-switch-control": "Tab"}},
        "UIViewSwitchContainer": {"attributes": {"uidesc-label": "self", "origin": "150, 0",
            "size": "20, 20", "template-names": "Toggle0,Toggle1",
            "template-switch-control": "Self"}}}},
    "Toggle0": {"attributes": {"class": "CViewContainer", "sub-controller": "T0"},
      "children": {"COnOffButton": {"attributes": {"size": "20, 20", "control-tag": "Self"}}}},
    "Toggle1": {"attributes": {"class": "CViewContainer", "sub-controller": "T1"},
      "children": {"COnOffButton": {"attributes": {"size": "20, 20", "control-tag": "Self"}}}},
    "Off": {"attributes": {"class": "CViewContainer", "size": "16, 16", "sub-controller": "OffIcon"}},
    "On": {"attributes": {"class": "CViewContainer", "size": "16, 16", "sub-controller": "OnIcon"}},
    "PageA": {"attributes": {"class": "CViewContainer", "size": "100, 50", "sub-controller": "A"}},
    "PageB": {"attributes": {"class": "CViewContainer", "size": "90, 40", "sub-controller": "B"},
      "children": {"UIViewSwitchContainer": {"attributes": {"size": "16, 16",
          "template-names": "Off,On", "template-switch-control": "Active"}}}},
    "PageC": {"attributes": {"class": "CViewContainer", "sub-controller": "C"}}
  }}})";

// The destructor empties the frame while log and controller still exist, so the deletion of pages
// and their sub-controllers can still be logged.
struct SwitchRig
{
    // fadeMs applies only to the "pages" switch. activeAtStart sets the button before the editor
    // is attached, so the first page built already follows that value.
    explicit SwitchRig(int fadeMs = 0, float activeAtStart = 0.f)
        : description(std::make_shared<UIDescription>())
        , controller(log, "Editor", &views)
        , frame(CRect(0, 0, 200, 100))
    {
        EXPECT_TRUE(description->parseText(kSwitches));
        CView* editor = description->createView("Editor", &controller);
        button()->setValue(activeAtStart);
        pages()->setAnimationTime(static_cast<uint32_t>(fadeMs));
        frame.addView(editor);
    }
    ~SwitchRig() { frame.removeAll(); }

    UIViewSwitchContainer* power() { return dynamic_cast<UIViewSwitchContainer*>(views["power"]); }
    UIViewSwitchContainer* pages() { return dynamic_cast<UIViewSwitchContainer*>(views["pages"]); }
    UIViewSwitchContainer* self() { return dynamic_cast<UIViewSwitchContainer*>(views["self"]); }
    // Replaced pages are deleted on the next tick of the UI clock.
    static void settle() { getPlatformFactory().getTimerQueue().advance(1); }
    COnOffButton* button() { return dynamic_cast<COnOffButton*>(views["button"]); }
    CSegmentButton* tabs() { return dynamic_cast<CSegmentButton*>(views["tabs"]); }
    // Matches a whole line anywhere in the log, not only the latest one.
    bool logged(const std::string& line) const
    {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // The sub-controller the page's view carries.
    static std::string pageController(const UIViewSwitchContainer* container)
    {
        auto* page = container ? container->getCurrentView() : nullptr;
        auto* owner = page ? dynamic_cast<RecordingController*>(page->getController()) : nullptr;
        // Gives an empty string when there is no container, no page or no RecordingController.
        return owner ? owner->name : "";
    }

    std::vector<std::string> log;
    std::map<std::string, CView*> views;
    std::shared_ptr<UIDescription> description;
    RecordingController controller;
    CFrame frame;
};

TEST(UIViewSwitchContainer, AttachingBuildsThePageTheControlSelects)
{
    SwitchRig off;
    // Active at 0 selects the first name, Off, and Tab at 0 selects PageA.
    EXPECT_EQ(SwitchRig::pageController(off.power()), "OffIcon");
    EXPECT_EQ(SwitchRig::pageController(off.pages()), "A");
    EXPECT_EQ(off.power()->getCurrentView()->getViewSize(), CRect(0, 0, 16, 16));

    // Active at 1 selects the last of the two names, On.
    SwitchRig on(0, 1.f);
    EXPECT_EQ(SwitchRig::pageController(on.power()), "OnIcon");
}

TEST(UIViewSwitchContainer, ControlChangeRebuildsThePageAndDropsTheOldOnesControllers)
{
    SwitchRig rig;
    rig.log.clear();
    rig.button()->setValue(1.f);
    EXPECT_EQ(SwitchRig::pageController(rig.power()), "OnIcon");
    EXPECT_EQ(rig.power()->getNbViews(), 1u) << "the old page leaves the tree at once";
    SwitchRig::settle();
    EXPECT_TRUE(rig.logged("delete OffIcon"));
    EXPECT_TRUE(rig.logged("Editor: sub OnIcon")) << "built with the controller of its container";
    EXPECT_EQ(rig.power()->getNbViews(), 1u);

    // Index = normalized value * (pages - 1), rounded; a page fills its container.
    rig.tabs()->setValue(0.5f);
    EXPECT_EQ(rig.pages()->getCurrentViewIndex(), 1);
    EXPECT_EQ(SwitchRig::pageController(rig.pages()), "B");
    // PageB is described as 90 by 40 but takes the container's 100 by 50.
    EXPECT_EQ(rig.pages()->getCurrentView()->getViewSize(), CRect(0, 0, 100, 50));
    SwitchRig::settle();
    EXPECT_TRUE(rig.logged("delete A"));
}

TEST(UIViewSwitchContainer, SwitchInsideARebuiltPageFollowsItsControlToo)
{
    // Active starts at 1, then Tab at 0.5 selects PageB, which holds a switch of its own bound to
    // Active.
    SwitchRig rig(0, 1.f);
    rig.tabs()->setValue(0.5f);
    auto* page = rig.pages()->getCurrentView()->asViewContainer();
    ASSERT_TRUE(page && page->getNbViews() == 1u);
    auto* inner = dynamic_cast<UIViewSwitchContainer*>(page->getView(0));
    ASSERT_TRUE(inner);
    EXPECT_EQ(SwitchRig::pageController(inner), "OnIcon") << "takes the control's value on attach";
    rig.button()->setValue(0.f);
    EXPECT_EQ(SwitchRig::pageController(inner), "OffIcon");

    rig.log.clear();
    // 1.0 * (3 - 1) = 2 selects PageC, so PageB and its inner switch's page are both dropped.
    rig.tabs()->setValue(1.f);
    SwitchRig::settle();
    EXPECT_TRUE(rig.logged("delete B"));
    EXPECT_TRUE(rig.logged("delete OffIcon")) << "the inner page goes with the outer one";
    rig.button()->setValue(1.f) /* must not reach the deleted inner switch */;
}

TEST(UIViewSwitchContainer, FadeKeepsTheOldPageOnTopUntilTheTimeIsUp)
{
    // The pages switch fades over 48 ms.
    SwitchRig rig(48);
    TimerQueue& clock = getPlatformFactory().getTimerQueue();
    rig.log.clear();
    rig.tabs()->setValue(1.f);
    auto* pages = rig.pages();
    // During the fade the new page is at index 0 and the old one is at index 1, drawn over it.
    ASSERT_EQ(pages->getNbViews(), 2u);
    EXPECT_EQ(pages->getView(0), pages->getCurrentView());
    CView* old = pages->getView(1);
    EXPECT_FALSE(old->getMouseEnabled());
    // After 16 of 48 ms the old page's alpha is 1 - 16/48 = 2/3.
    clock.advance(16);
    EXPECT_NEAR(old->getAlphaValue(), 2.f / 3.f, 1e-4f);
    EXPECT_FALSE(rig.logged("delete A"));
    // At 48 ms the fade is over and the old page leaves the tree, but its deletion still waits for
    // the next tick.
    clock.advance(32);
    EXPECT_EQ(pages->getNbViews(), 1u);
    SwitchRig::settle();
    EXPECT_TRUE(rig.logged("delete A"));
}

TEST(UIViewSwitchContainer, PageThatHoldsItsOwnSwitchControlOutlivesTheChange)
{
    SwitchRig rig;
    // The Toggle pages each hold a button tagged Self, the same tag that drives this switch.
    auto* page = rig.self()->getCurrentView()->asViewContainer();
    ASSERT_TRUE(page);
    auto* toggle = dynamic_cast<CControl*>(page->getView(0));
    ASSERT_TRUE(toggle);
    rig.log.clear();
    // This replaces the very page that holds the toggle while the toggle's setValue is still
    // running.
    toggle->setValue(1.f);
    EXPECT_EQ(SwitchRig::pageController(rig.self()), "T1");
    EXPECT_FALSE(rig.logged("delete T0")) << "the control whose setValue is running still exists";
    SwitchRig::settle();
    EXPECT_TRUE(rig.logged("delete T0"));
}

} // namespace
} // namespace Vantle::Test
