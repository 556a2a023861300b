/*
 * Tests two display sub-controllers. ParamDisplayController binds a CParamDisplay to the
 * controller's parameters and shows value text followed by a space and the units.
 * DisplayValueController watches the frame's mouse moves, asks an IParameterFinder which parameter
 * lies under the pointer, and retargets a display and its units label to it, except while the left
 * button alone is held. The Retarget fixture builds a 200 x 200 frame with one display and one
 * label, wires a fake finder to the controller and feeds it raw platform moves.
 */
#include "editor/display_value_controller.h"
#include "editor/param_display_controller.h"
#include "editor/ui_parameters.h"

#include "tests/editor/editor_controller_rig.h"

#include "gui/lib/controls/param_display.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/frame.h"
#include "gui/plugin-bindings/iparameter_finder.h"
#include "gui/uidescription/ui_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

constexpr int32_t kCutoff = 6;          // "Hz"
constexpr int32_t kResonance = 0x10006; // "%"

TEST(ParamDisplayController, ShowsTheControllersValueTextAndUnits)
{
    EditorControllerRig rig;
    ParamDisplayController controller(rig.controller.get(), nullptr,
                                      [&](ParamID tag) { return rig.parameter(tag); });
    UIAttributes none;
    CParamDisplay display(CRect(0, 0, 60, 20));
    display.setTag(kResonance);
    // verifyView hands back the same view after binding it, so the description loader keeps the
    // view as is.
    EXPECT_EQ(controller.verifyView(&display, none, nullptr), &display);
    display.setValue(0.25f);
    String128 text{};
    rig.controller->getParamStringByValue(kResonance, 0.25, text);
    // The expected text uses the controller's own string for 0.25, so only the appended space and
    // units are pinned down here.
    EXPECT_EQ(display.getValueText(), VstImpl::toUtf8(text) + " %");

    // A UI-only parameter has no units: its text and one space.
    CParamDisplay tab(CRect(0, 0, 60, 20));
    tab.setTag(static_cast<int32_t>(kDisplayTabTag));
    controller.verifyView(&tab, none, nullptr);
    EXPECT_EQ(tab.getValueText(), "MODULATION ");
}

// Names the parameter under a point: cutoff left of x = 100, resonance right
// of it; nothing below y = 100. Points arrive in window pixels.
class HalvesFinder : public IParameterFinder
{
public:
    bool findParameter(const CPoint& pos, ParamID& paramID,
                       Steinberg::Vst::EditController*& controller) override
    {
        // Every queried point is recorded, so a test can check the coordinates the controller
        // passes.
        asked.push_back(pos);
        if (pos.y >= 100.) return false;
        paramID = pos.x < 100. ? kCutoff : kResonance;
        controller = nullptr;
        return true;
    }
    std::vector<CPoint> asked;
};

struct Retarget
{
    Retarget()
    {
        // The display and label sit at y 120 to 140, the finder's empty half, so hovering over
        // them never retargets.
        display = new CParamDisplay(CRect(0, 120, 60, 140));
        display->setTag(kCutoff);
        units = new CTextLabel(CRect(60, 120, 100, 140));
        frame.addView(display);
        frame.addView(units);
        // The views are bound first; after that the controller registers with the frame to receive
        // its mouse moves.
        controller.verifyView(display, none, nullptr);
        controller.verifyView(units, none, nullptr);
        controller.registerWithFrame(&frame);
    }
    void move(CCoord x, CCoord y, CButtonState buttons = {})
    {
        // Goes through the platform entry point, so points arrive in window pixels, as a host
        // would send them.
        frame.platformOnMouseMoved(CPoint(x, y), buttons);
    }

    EditorControllerRig rig;
    HalvesFinder finder;
    // Declared after rig and finder, which it points into, so both are built before it and
    // destroyed after it.
    DisplayValueController controller{rig.controller.get(), &finder, nullptr};
    // Once added, the display and label belong to the frame, which is why the raw pointers below
    // are never deleted.
    CFrame frame{CRect(0, 0, 200, 200)};
    CParamDisplay* display = nullptr;
    CTextLabel* units = nullptr;
    UIAttributes none;
};

TEST(DisplayValueController, APlainMoveRetargetsTheDisplayAndShowsTheUnits)
{
    Retarget rig;
    rig.move(150, 50);
    // x 150 is the finder's right half, which is resonance.
    EXPECT_EQ(rig.display->getTag(), kResonance);
    EXPECT_EQ(rig.units->getText(), "%");
    rig.move(50, 50);
    EXPECT_EQ(rig.display->getTag(), kCutoff);
    EXPECT_EQ(rig.units->getText(), "Hz");
}

TEST(DisplayValueController, ALeftDragKeepsTheTargetOtherButtonsDoNot)
{
    Retarget rig;
    // A move with the left button alone keeps cutoff; adding shift or using another button
    // retargets as a plain move does.
    rig.move(150, 50, kLButton);
    EXPECT_EQ(rig.display->getTag(), kCutoff);
    rig.move(150, 50, CButtonState(kLButton | kShift));
    EXPECT_EQ(rig.display->getTag(), kResonance);
    rig.move(50, 50, kRButton);
    EXPECT_EQ(rig.display->getTag(), kCutoff);
}

TEST(DisplayValueController, OnlyAnotherParameterRetargets)
{
    Retarget rig;
    rig.units->setText("kept");
    // Already on cutoff, so the label keeps its text.
    rig.move(50, 50); // the display's own parameter
    EXPECT_EQ(rig.units->getText(), "kept");
    rig.move(50, 150); // nothing there
    EXPECT_EQ(rig.display->getTag(), kCutoff);
    EXPECT_EQ(rig.units->getText(), "kept");
}

TEST(DisplayValueController, AsksTheFinderInWindowPixels)
{
    Retarget rig;
    rig.frame.setZoom(2.);
    // At zoom 2 the finder still receives the raw pixel point, not the point divided by the zoom.
    rig.move(151, 61); // 75.5, 30.5 in view units
    ASSERT_FALSE(rig.finder.asked.empty());
    EXPECT_EQ(rig.finder.asked.back(), CPoint(151, 61));
}

} // namespace
} // namespace Vantle::Test
