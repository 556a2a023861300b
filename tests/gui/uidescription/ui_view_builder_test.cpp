/*
 * Tests how UIDescription turns parsed templates into live views. BuiltTree parses the text and
 * builds "Editor" with a RecordingController, which writes its calls into a shared log and records
 * views into a map by their "uidesc-label". The tests look views up by label and check that each
 * described attribute reached the view. They also check the order in which controllers are asked,
 * which controller each control listens to, when sub-controllers are deleted, and how a controller
 * can supply or replace views.
 */
#include "description_test_support.h"

#include "gui/lib/controls/anim_knob.h"
#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/on_off_button.h"
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/segment_button.h"
#include "gui/lib/controls/slider.h"
#include "gui/lib/controls/text_button.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/gradient_view.h"
#include "gui/lib/row_column_view.h"
#include "gui/uidescription/ui_view_switch_container.h"
#include "gui/uidescription/uidescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// The root has twelve direct children, one for each class checked below, and the two buttons sit
// inside the row. Colours, fonts, gradients and control tags are referred to by name, and names
// starting with "~ " refer to built-in values.
constexpr const char* kEveryClass = R"({"vstgui-ui-description": {
  "version": "1",
  "colors": {"Orange": "#ffa555ff"},
  "fonts": {"Label": {"font-name": "Arial", "size": "10", "bold": "true"}},
  "gradients": {"Plate": [{"rgba": "#000000ff", "start": "0"}, {"rgba": "Orange", "start": "1"}]},
  "control-tags": {"Cutoff": "6", "Tab": "-3"},
  "templates": {
    "Editor": {
      "attributes": {"class": "CViewContainer", "size": "300, 200", "uidesc-label": "root",
                     "background-color": "~ BlackCColor"},
      "children": {
        "CRowColumnView": {"attributes": {"uidesc-label": "row", "origin": "0, 60",
            "size": "100, 20", "row-style": "false", "spacing": "2", "margin": "2, 0, 0, 0"},
          "children": {
            "CTextButton": {"attributes": {"uidesc-label": "button", "size": "20, 20",
                "control-tag": "Tab", "kick-style": "false", "title": "SYNC",
                "gradient": "Plate", "round-radius": "2", "font": "Label"}},
            "COnOffButton": {"attributes": {"uidesc-label": "onoff", "size": "20, 20",
                "transparent": "true"}}}},
        "CKnob": {"attributes": {"uidesc-label": "knob", "origin": "8, 0", "size": "48, 48",
            "control-tag": "Cutoff", "angle-start": "135", "angle-range": "270",
            "corona-color": "Orange", "corona-drawing": "true", "skip-handle-drawing": "true",
            "corona-inset": "3", "wheel-inc-value": "0.0125", "default-value": "0.5"}},
        "CAnimKnob": {"attributes": {"uidesc-label": "anim", "size": "48, 48",
            "angle-start": "225", "angle-range": "-270", "zoom-factor": "4"}},
        "CSegmentButton": {"attributes": {"uidesc-label": "segments", "size": "196, 24",
            "control-tag": "Tab", "segment-names": "FILT ENV,MOD ENV", "style": "horizontal",
            "text-color": "~ WhiteCColor", "min-value": "0", "max-value": "1"}},
        "COptionMenu": {"attributes": {"uidesc-label": "menu", "size": "64, 24",
            "menu-check-style": "true", "font": "~ NormalFont", "back-color": "#121212ff",
            "round-rect-radius": "3", "max-value": "4"}},
        "CTextLabel": {"attributes": {"uidesc-label": "label", "size": "64, 16",
            "title": "CUTOFF", "text-alignment": "left", "font-color": "Orange"}},
        "CParamDisplay": {"attributes": {"uidesc-label": "display", "size": "84, 20",
            "style-no-frame": "true", "transparent": "true"}},
        "CGradientView": {"attributes": {"uidesc-label": "gradient", "size": "960, 4",
            "gradient": "Plate", "gradient-angle": "90", "opacity": "0.5", "frame-width": "2"}},
        "CView": {"attributes": {"uidesc-label": "plain", "size": "10, 10",
            "mouse-enabled": "false", "autosize": "top bottom"}},
        "CSlider": {"attributes": {"uidesc-label": "slider", "size": "84, 20",
            "draw-value-from-center": "true", "value-color": "Orange", "zoom-factor": "10"}},
        "UIViewSwitchContainer": {"attributes": {"uidesc-label": "switch", "size": "16, 16",
            "template-names": "PageA,PageB", "template-switch-control": "Tab",
            "animation-time": "120"}},
        "CViewContainer": {"attributes": {"uidesc-label": "icon", "template": "Icon",
            "origin": "13, 7"}}}},
    "Icon": {"attributes": {"class": "CViewContainer", "size": "14, 10", "uidesc-label": "icon"},
      "children": {"CView": {"attributes": {"uidesc-label": "bar", "size": "14, 2"}}}},
    "PageA": {"attributes": {"class": "CViewContainer", "size": "16, 16"}},
    "PageB": {"attributes": {"class": "CViewContainer", "size": "16, 16"}}
  }}})";

// log and views are declared before controller, which is handed references to them, so both exist
// first. root is declared last, so it is destroyed first, while the controller and log can still
// record the sub-controllers being deleted.
struct BuiltTree
{
    // The description is parsed before anything is built. createView returns a new tree that root
    // then owns.
    explicit BuiltTree(const char* text)
        : description(std::make_shared<UIDescription>("test.uidesc"))
        , controller(log, "Editor", &views)
    {
        EXPECT_TRUE(description->parseText(text));
        root.reset(description->createView("Editor", &controller));
    }
    // views[name] inserts a null entry for an unknown label, and dynamic_cast of null is null. So
    // a missing label and a view of the wrong class both fail the caller's ASSERT_TRUE.
    template <class View>
    View* view(const std::string& name)
    {
        return dynamic_cast<View*>(views[name]);
    }

    std::vector<std::string> log;
    std::map<std::string, CView*> views;
    std::shared_ptr<UIDescription> description;
    RecordingController controller;
    std::unique_ptr<CView> root;
};

// Knob angles are read back in radians, so 135 degrees becomes 135 * kDeg, about 2.356.
constexpr float kDeg = std::numbers::pi_v<float> / 180.f;

TEST(UIViewBuilder, MakesEveryClassAndAppliesItsAttributes)
{
    BuiltTree tree(kEveryClass);
    ASSERT_TRUE(tree.root);
    EXPECT_EQ(tree.root->getViewSize(), CRect(0, 0, 300, 200));
    // Only the twelve direct children are counted; the row's two buttons belong to the row.
    EXPECT_EQ(tree.root->asViewContainer()->getNbViews(), 12u);

    auto* row = tree.view<CRowColumnView>("row");
    ASSERT_TRUE(row);
    // "row-style": "false" gives the column style.
    EXPECT_EQ(row->getStyle(), CRowColumnView::kColumnStyle);
    EXPECT_EQ(row->getSpacing(), 2.);
    EXPECT_EQ(row->getNbViews(), 2u);

    auto* button = tree.view<CTextButton>("button");
    ASSERT_TRUE(button);
    // "Tab" resolves through control-tags to -3, so negative tags pass through unchanged.
    EXPECT_EQ(button->getTag(), -3);
    // "kick-style": "false" selects the on/off style.
    EXPECT_EQ(button->getStyle(), CTextButton::kOnOffStyle);
    EXPECT_EQ(button->getTitle(), "SYNC");
    ASSERT_TRUE(button->getGradient());
    // The last stop of "Plate" names the colour "Orange", so gradient stops resolve colour names
    // too.
    EXPECT_EQ(button->getGradient()->getColorStops().rbegin()->second, CColor(0xff, 0xa5, 0x55));
    EXPECT_EQ(button->getFont()->getSize(), 10.);
    EXPECT_EQ(button->getFont()->getStyle(), kBoldFace);
    ASSERT_TRUE(tree.view<COnOffButton>("onoff"));
    EXPECT_TRUE(tree.view<COnOffButton>("onoff")->getTransparency());

    auto* knob = tree.view<CKnob>("knob");
    ASSERT_TRUE(knob);
    // Origin 8,0 with size 48,48 gives the rect (8, 0, 56, 48).
    EXPECT_EQ(knob->getViewSize(), CRect(8, 0, 56, 48));
    EXPECT_EQ(knob->getTag(), 6);
    EXPECT_NEAR(knob->getStartAngle(), 135.f * kDeg, 1e-5f);
    EXPECT_NEAR(knob->getRangeAngle(), 270.f * kDeg, 1e-5f);
    EXPECT_EQ(knob->getCoronaColor(), CColor(0xff, 0xa5, 0x55));
    // The two separate boolean attributes end up as flags combined in one draw style.
    EXPECT_EQ(knob->getDrawStyle(), CKnob::kCoronaDrawing | CKnob::kSkipHandleDrawing);
    EXPECT_EQ(knob->getCoronaInset(), 3.);
    EXPECT_FLOAT_EQ(knob->getWheelInc(), 0.0125f);
    // No sub-controller sits above the knob, so it listens to the controller passed to createView.
    EXPECT_EQ(knob->getListener(), &tree.controller);

    auto* anim = tree.view<CAnimKnob>("anim");
    ASSERT_TRUE(anim);
    // A negative range is kept as given: -270 degrees, about -4.712 radians.
    EXPECT_NEAR(anim->getRangeAngle(), -270.f * kDeg, 1e-5f);
    EXPECT_EQ(anim->getZoomFactor(), 4.f);

    auto* segments = tree.view<CSegmentButton>("segments");
    ASSERT_TRUE(segments);
    ASSERT_EQ(segments->getSegmentCount(), 2u);
    // segment-names splits on commas only, so "MOD ENV" keeps its space.
    EXPECT_EQ(segments->getSegments()[1].name, "MOD ENV");
    EXPECT_EQ(segments->getTextColor(), kWhiteCColor);

    auto* menu = tree.view<COptionMenu>("menu");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->getStyle() & COptionMenu::kCheckStyle);
    EXPECT_EQ(menu->getBackColor(), CColor(0x12, 0x12, 0x12));
    EXPECT_EQ(menu->getRoundRectRadius(), 3.);
    EXPECT_EQ(menu->getMax(), 4.f);

    auto* label = tree.view<CTextLabel>("label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "CUTOFF");
    EXPECT_EQ(label->getHoriAlign(), kLeftText);
    EXPECT_EQ(label->getFontColor(), CColor(0xff, 0xa5, 0x55));

    auto* display = tree.view<CParamDisplay>("display");
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->getStyle() & CParamDisplay::kNoFrame);

    auto* gradient = tree.view<CGradientView>("gradient");
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->getGradientAngle(), 90.);
    // "opacity" is read back as the view's alpha value.
    EXPECT_EQ(gradient->getAlphaValue(), 0.5f);
    EXPECT_EQ(gradient->getFrameWidth(), 2.);

    auto* plain = tree.views["plain"];
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->getMouseEnabled());
    // Space-separated autosize words combine into one set of flags.
    EXPECT_EQ(plain->getAutosizeFlags(), kAutosizeTop | kAutosizeBottom);

    auto* slider = tree.view<CSlider>("slider");
    ASSERT_TRUE(slider);
    EXPECT_TRUE(slider->getDrawStyle() & CSlider::kDrawValueFromCenter);
    EXPECT_EQ(slider->getValueColor(), CColor(0xff, 0xa5, 0x55));

    auto* switcher = tree.view<UIViewSwitchContainer>("switch");
    ASSERT_TRUE(switcher);
    EXPECT_EQ(switcher->getTemplateNames(), (std::vector<std::string>{"PageA", "PageB"}));
    // template-switch-control is resolved through control-tags in the same way as control-tag.
    EXPECT_EQ(switcher->getSwitchControlTag(), -3);
    EXPECT_EQ(switcher->getAnimationTime(), 120u);

    // A view naming a template is that template's view, placed by the naming node.
    auto* icon = tree.views["icon"];
    ASSERT_TRUE(icon && icon->asViewContainer());
    // The Icon template is 14 by 10, and the naming node's origin 13,7 places it at (13, 7, 27,
    // 17).
    EXPECT_EQ(icon->getViewSize(), CRect(13, 7, 27, 17));
    // The one child is Icon's "bar"; the naming node describes no children of its own.
    EXPECT_EQ(icon->asViewContainer()->getNbViews(), 1u);
}

// "group" and "display" each carry a sub-controller. The knob sits two containers below group, and
// "outer" sits outside it.
constexpr const char* kNestedControllers = R"({"vstgui-ui-description": {
  "control-tags": {"Cutoff": "6"},
  "templates": {
    "Editor": {"attributes": {"class": "CViewContainer", "size": "100, 100", "uidesc-label": "root"},
      "children": {
        "CViewContainer": {"attributes": {"uidesc-label": "group", "sub-controller": "Group"},
          "children": {
            "CTextLabel": {"attributes": {"uidesc-label": "label"}},
            "CViewContainer": {"attributes": {"uidesc-label": "control"},
              "children": {
                "CKnob": {"attributes": {"uidesc-label": "knob", "control-tag": "Cutoff"}},
                "CParamDisplay": {"attributes": {"uidesc-label": "display",
                    "sub-controller": "Display", "control-tag": "Cutoff"}}}}}},
        "CKnob": {"attributes": {"uidesc-label": "outer", "control-tag": "Cutoff"}}}}
  }}})";

TEST(UIViewBuilder, AsksTheControllerInChargeChildrenBeforeParents)
{
    BuiltTree tree(kNestedControllers);
    ASSERT_TRUE(tree.root);
    // A "sub" line is written by the controller in charge when a view names a sub-controller. A
    // "listener" line follows for each control, and the label has no control-tag, so its line ends
    // with an empty name. "verify" comes after a view's children are finished, so the root is
    // verified last. The display's own sub-controller handles the display's listener and verify
    // calls.
    const std::vector<std::string> expected = {
        "Editor: sub Group",        "Group: listener ",        "Group: verify label",
        "Group: listener Cutoff",   "Group: verify knob",      "Group: sub Display",
        "Display: listener Cutoff", "Display: verify display", "Group: verify control",
        "Group: verify group",      "Editor: listener Cutoff", "Editor: verify outer",
        "Editor: verify root",
    };
    EXPECT_EQ(tree.log, expected);

    auto* display = dynamic_cast<CControl*>(tree.views["display"]);
    auto* group = tree.views["group"];
    ASSERT_TRUE(display && group);
    // The display's own sub-controller is its listener, not Group.
    EXPECT_EQ(display->getListener(), display->getController())
        << "a control listens through the sub-controller it carries";
    ASSERT_TRUE(group->getController());
    EXPECT_EQ(dynamic_cast<RecordingController*>(group->getController())->name, "Group");
    // The knob, two levels below group, still listens through Group.
    EXPECT_EQ(dynamic_cast<CControl*>(tree.views["knob"])->getListener(), group->getController());
    // The outer knob is outside group, so it falls back to the top controller.
    EXPECT_EQ(dynamic_cast<CControl*>(tree.views["outer"])->getListener(), &tree.controller);
}

TEST(UIViewBuilder, SubControllersDieWithTheirViews)
{
    BuiltTree tree(kNestedControllers);
    tree.log.clear();
    auto* group = tree.views["group"];
    ASSERT_TRUE(group);
    // Passing true destroys the group, as the delete lines show. Display is deleted before Group.
    tree.root->asViewContainer()->removeView(group, true);
    EXPECT_EQ(tree.log, (std::vector<std::string>{"delete Display", "delete Group"}))
        << "the inner view and its controller go first";
    tree.log.clear();
    tree.root.reset();
    // The root carries no sub-controller, and the group's controllers are already gone, so
    // destroying the rest logs nothing.
    EXPECT_TRUE(tree.log.empty());
}

// Makes the view a "custom-view-name" asks for, and replaces the view
// labelled "swap" with a new one.
class ReplacingController : public IController
{
public:
    struct Probe : CView
    {
        // The counter is held by reference, so a deletion can still be seen after the Probe is
        // gone.
        explicit Probe(int& deaths)
            : CView(CRect(0, 0, 5, 5))
            , deaths(deaths)
        {
        }
        ~Probe() override { ++deaths; }
        int& deaths;
    };

    void valueChanged(CControl*) override {}
    // Returning nullptr for any other name makes the builder fall back to the node's class.
    CView* createView(const UIAttributes& attributes, const IUIDescription*) override
    {
        const auto* name = attributes.getAttributeValue("custom-view-name");
        return name && *name == "Probe" ? new Probe(probeDeaths) : nullptr;
    }
    // Returning a different view makes the builder use it in place of the one it built; the test
    // below shows that the built view is then deleted. Only a Probe that is kept is recorded.
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription*) override
    {
        const auto* label = attributes.getAttributeValue("uidesc-label");
        if (label && *label == "swap")
        {
            replacement = new CView(CRect(0, 0, 1, 1));
            return replacement;
        }
        if (dynamic_cast<Probe*>(view)) probe = view;
        return view;
    }

    int probeDeaths = 0;
    CView* probe = nullptr;
    CView* replacement = nullptr;
};

TEST(UIViewBuilder, CustomViewsAndReplacementsComeFromTheController)
{
    UIDescription description;
    // The first Probe keeps its place, the "swap" Probe is replaced, and "Unknown" is not made by
    // the controller.
    ASSERT_TRUE(description.parseText(R"({"vstgui-ui-description": {"templates": {
      "Editor": {"attributes": {"class": "CViewContainer", "size": "50, 50"},
        "children": {
          "CView": {"attributes": {"custom-view-name": "Probe", "origin": "10, 20", "size": "5, 5"}},
          "CView": {"attributes": {"custom-view-name": "Probe", "uidesc-label": "swap"}},
          "CView": {"attributes": {"custom-view-name": "Unknown", "size": "3, 3"}}}}}}})"));
    ReplacingController controller;
    std::unique_ptr<CView> root(description.createView("Editor", &controller));
    ASSERT_TRUE(root);
    auto* container = root->asViewContainer();
    // The replacement takes the swapped view's slot, so the count stays at three and the order
    // holds.
    ASSERT_EQ(container->getNbViews(), 3u);
    EXPECT_EQ(container->getView(0), controller.probe);
    // Origin 10,20 with size 5,5 gives (10, 20, 15, 25).
    EXPECT_EQ(controller.probe->getViewSize(), CRect(10, 20, 15, 25))
        << "the described attributes apply to a custom view too";
    EXPECT_EQ(container->getView(1), controller.replacement);
    // The one death is the swapped Probe; the first Probe is still in the tree.
    EXPECT_EQ(controller.probeDeaths, 1) << "the replaced view is deleted";
    EXPECT_EQ(container->getView(2)->getViewSize(), CRect(0, 0, 3, 3))
        << "a name the controller does not know falls back to the class";
}

} // namespace
} // namespace Vantle::Test
