/*
 * Tests the controller behind one control group. As views are verified, it names the group's label
 * after the latest knob, or a menu until a knob arrives, in capitals or by a mapped short name.
 * While the pointer is over the group it shows that parameter's value and units, and on leaving it
 * restores the name. Group builds a frame and a container that owns a fresh ParamGroupController,
 * then verifies views in the description reader's order with the container closed last. Other
 * tests count parameter observers as they are added and dropped, and check which sub-controllers
 * it makes.
 */
#include "editor/param_group_controller.h"

#include "editor/param_display_controller.h"
#include "tests/editor/editor_controller_rig.h"

#include "gui/lib/controls/anim_knob.h"
#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/frame.h"
#include "gui/uidescription/ui_attributes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

constexpr int32_t kCutoff = 6;           // Filter Cutoff, "Hz"
constexpr int32_t kResonance = 0x10006;  // Filter Resonance, "%"
constexpr int32_t kFilterType = 0x20006; // Filter Type, a list without units
constexpr int32_t kEnvDepth = 22;        // FiltEnv->Filter.Cutoff Depth, shown as "ENVAMT"
constexpr int32_t kGlideTime = 0x40009;  // ModMatrix GlideTime, shown as "TIME"

// One control group in a frame, its views verified by its controller in the
// order given, the container last, as the description reader does.
struct Group
{
    // The hover tests move the pointer through the frame, so the container is placed in the frame
    // and the controller registered with it before any view is added.
    explicit Group(EditorControllerRig& rig)
        : rig(rig)
    {
        container = new CViewContainer(CRect(10, 10, 110, 90));
        frame.addView(container);
        // Tags resolve through the rig's controller. The name map gives tags 22 and 0x40009 the
        // short names the tests expect instead of their parameter titles.
        auto owned = std::make_unique<ParamGroupController>(
            rig.controller.get(), nullptr,
            [&rig](ParamID tag) { return rig.controller->getParameterObject(tag); },
            ParamGroupNameMap{{22, "ENVAMT"}, {0x40009, "TIME"}});
        // The raw pointer is kept before ownership passes to the container. It stays usable while
        // the container and its frame live, which is the Group's lifetime.
        controller = owned.get();
        controller->registerWithFrame(&frame);
        container->setController(std::move(owned));
    }
    template <class View>
    View* add(View* view)
    {
        container->addView(view);
        // verifyView must hand back the very view it was given, because the tests keep and inspect
        // that pointer.
        EXPECT_EQ(controller->verifyView(view, none, nullptr), view);
        return view;
    }
    CKnob* knob(int32_t tag) { return add(new CKnob(CRect(0, 0, 40, 40), nullptr, tag)); }
    CTextLabel* label() { return add(new CTextLabel(CRect(0, 60, 100, 80))); }
    // Stands for the reader's final call on the container, carrying the sub-controller attribute
    // that names this controller.
    void close()
    {
        UIAttributes attributes;
        attributes.setAttribute("sub-controller", "ParamGroupController");
        controller->verifyView(container, attributes, nullptr);
    }
    // Pointer moves in frame pixels.
    void moveTo(CCoord x, CCoord y) { frame.platformOnMouseMoved(CPoint(x, y), {}); }
    // The container spans 10 to 110 by 10 to 90 in frame pixels, so (60, 85) lies inside it and
    // (150, 150) outside.
    void hover() { moveTo(60, 85); }
    void leave() { moveTo(150, 150); }

    EditorControllerRig& rig;
    // Members are destroyed in reverse order, so the frame goes before the rig reference.
    // Destroying it takes the container and the owned controller with it, which the
    // destroyed-while-hovered test relies on.
    CFrame frame{CRect(0, 0, 200, 200)};
    CViewContainer* container = nullptr;
    ParamGroupController* controller = nullptr;
    UIAttributes none;
};

TEST(ParamGroupController, TheLabelShowsTheGroupNameInCapitals)
{
    struct Case
    {
        const char* name;
        int32_t tag;
        const char* shown;
    };
    // A tag with no parameter behind it leaves the label empty instead of failing.
    constexpr Case cases[] = {
        {"title", kCutoff, "CUTOFF"},
        {"mapped", kEnvDepth, "ENVAMT"},
        {"mapped_matrix", kGlideTime, "TIME"},
        {"no_parameter", 0x7FFF0001, ""},
    };
    EditorControllerRig rig;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Group group(rig);
        CTextLabel* label = group.label(); // before its knob
        group.knob(c.tag);
        group.close();
        EXPECT_EQ(label->getText(), c.shown);
    }
}

// The most recently verified knob names the group, whether the label came before or after it. A
// menu names the group only until a knob arrives. A menu after a knob keeps the knob's name but
// supplies its own units, which are empty here, hence the value followed by a lone space.
TEST(ParamGroupController, WhichControlNamesTheGroup)
{
    EditorControllerRig rig;
    {
        SCOPED_TRACE("label after the controls");
        Group group(rig);
        group.knob(kResonance);
        EXPECT_EQ(group.label()->getText(), "RESONANCE");
    }
    {
        SCOPED_TRACE("the later of two knobs");
        Group group(rig);
        CTextLabel* label = group.label();
        group.knob(kCutoff);
        group.knob(kResonance);
        EXPECT_EQ(label->getText(), "RESONANCE");
    }
    {
        SCOPED_TRACE("a knob after a menu");
        Group group(rig);
        CTextLabel* label = group.label();
        group.add(new COptionMenu(CRect(0, 0, 40, 20), nullptr, kFilterType));
        EXPECT_EQ(label->getText(), "TYPE");
        group.knob(kCutoff);
        EXPECT_EQ(label->getText(), "CUTOFF");
    }
    {
        SCOPED_TRACE("a menu after a knob keeps the name, takes the units");
        Group group(rig);
        CTextLabel* label = group.label();
        group.knob(kCutoff);
        group.add(new COptionMenu(CRect(0, 0, 40, 20), nullptr, kFilterType));
        group.close();
        EXPECT_EQ(label->getText(), "CUTOFF");
        group.hover();
        EXPECT_EQ(label->getText(), rig.valueText(kCutoff) + " ");
    }
}

// Hover makes the label track the parameter by adding exactly one dependent. Leaving removes it,
// so later value changes no longer touch the label.
TEST(ParamGroupController, HoverShowsTheValueAndUnitsAndLeavingRestoresTheName)
{
    EditorControllerRig rig;
    Group group(rig);
    group.knob(kCutoff);
    CTextLabel* label = group.label();
    group.close();
    Parameter* cutoff = rig.parameter(kCutoff);
    const size_t observers = dependentsOf(cutoff);

    group.hover();
    EXPECT_EQ(label->getText(), rig.valueText(kCutoff) + " Hz");
    EXPECT_EQ(dependentsOf(cutoff), observers + 1);
    // The read-out follows the value while the mouse stays.
    cutoff->setNormalized(0.25);
    EXPECT_EQ(label->getText(), rig.valueText(kCutoff) + " Hz");
    // Moving within the group adds no second observer.
    group.moveTo(20, 20);
    group.hover();
    EXPECT_EQ(dependentsOf(cutoff), observers + 1);

    group.leave();
    EXPECT_EQ(label->getText(), "CUTOFF");
    EXPECT_EQ(dependentsOf(cutoff), observers);
    cutoff->setNormalized(0.5);
    EXPECT_EQ(label->getText(), "CUTOFF");
}

// A bitmap knob is enough to name the group, but hovering it gives no value read-out and adds
// nothing to observe.
TEST(ParamGroupController, WithoutAVectorKnobHoverShowsNoValue)
{
    EditorControllerRig rig;
    Group group(rig);
    CTextLabel* label = group.label();
    group.add(new CAnimKnob(CRect(0, 0, 40, 40), nullptr, kResonance));
    group.close();
    EXPECT_EQ(label->getText(), "RESONANCE");
    group.hover();
    EXPECT_EQ(label->getText(), "RESONANCE");
    label->setText("changed");
    group.leave(); // leaving restores the name even with nothing observed
    EXPECT_EQ(label->getText(), "RESONANCE");
}

// Leaving the inner scope destroys the frame, and with it the controller, while it still observes.
// The count must fall back to where it started.
TEST(ParamGroupController, DestroyedWhileHoveredItStopsObserving)
{
    EditorControllerRig rig;
    Parameter* resonance = rig.parameter(kResonance);
    const size_t observers = dependentsOf(resonance);
    {
        Group group(rig);
        group.knob(kResonance);
        group.label();
        group.close();
        group.hover();
        EXPECT_EQ(dependentsOf(resonance), observers + 1);
    }
    EXPECT_EQ(dependentsOf(resonance), observers);
}

// Only the exact, case-sensitive name of the display controller yields a sub-controller; its own
// class name, other capitals and null all give null.
TEST(ParamGroupController, MakesOnlyParamDisplayControllers)
{
    EditorControllerRig rig;
    Group group(rig);
    // The created sub-controller is handed over to the caller, so it is held in a unique_ptr.
    std::unique_ptr<IController> display(
        group.controller->createSubController("ParamDisplayController", nullptr));
    EXPECT_NE(dynamic_cast<ParamDisplayController*>(display.get()), nullptr);
    EXPECT_EQ(group.controller->createSubController("ParamGroupController", nullptr), nullptr);
    EXPECT_EQ(group.controller->createSubController("paramdisplaycontroller", nullptr), nullptr);
    EXPECT_EQ(group.controller->createSubController(nullptr, nullptr), nullptr);
}

} // namespace
} // namespace Vantle::Test
