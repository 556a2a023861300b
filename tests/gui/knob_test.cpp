/*
 * Drives knobs through the frame's platform mouse and wheel entry points, then checks the
 * resulting value and the begin/value/end sequence recorded by RecordingListener. KnobRig puts a
 * knob with a 135° start and 270° range into a frame, setting the knob mode and zoom on the frame.
 * Coordinates passed to platform calls are in pixels, so pixels() scales view units by the zoom.
 * Expected values follow from the angles or distances the pointer travels.
 */
#include "recording_listener.h"

#include "gui/lib/controls/anim_knob.h"
#include "gui/lib/controls/knob.h"
#include "gui/lib/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// Degrees to radians; the knob angle setters take radians.
constexpr float kDeg = std::numbers::pi_v<float> / 180.f;

// A 48 x 48 knob at (100, 100) in a 300 x 300 frame.
struct KnobRig
{
    explicit KnobRig(int32_t mode, double zoom = 1.)
    {
        // The knob centre is (124, 124); every test aims its presses relative to that point.
        knob = new CKnob(CRect(100, 100, 148, 148), &listener, 7);
        knob->setStartAngle(135.f * kDeg);
        knob->setRangeAngle(270.f * kDeg);
        knob->setDefaultValue(0.5f);
        frame.addView(knob);
        frame.setKnobMode(mode);
        frame.setZoom(zoom);
    }
    // Platform mouse calls take pixel positions, so at zoom 2 the unit point (124, 124) becomes
    // (248, 248).
    CPoint pixels(CCoord x, CCoord y) const { return {x * frame.getZoom(), y * frame.getZoom()}; }

    RecordingListener listener;
    CFrame frame{CRect(0, 0, 300, 300)};
    CKnob* knob;
};

TEST(CKnobDrag, LinearDragSweepsTheRangeOverTwoHundredUnitsAndBracketsTheEdit)
{
    struct Case
    {
        const char* name;
        double zoom;
        int32_t modifiers;
        float expect;
    };
    // 50 units up from 0: 0.25 of the range; Shift divides by the zoom factor 1.5;
    // the frame zoom does not change the sweep per unit.
    const Case cases[] = {
        {"plain", 1., 0, 0.25f},
        {"fine", 1., kShift, 0.25f / 1.5f},
        {"zoomed", 2., 0, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KnobRig rig(kLinearMode, c.zoom);
        rig.knob->setValue(0.f);
        // The press lands on the knob's centre.
        rig.frame.platformOnMouseDown(rig.pixels(124, 124), kLButton | c.modifiers);
        // Five moves of 10 units each raise the pointer 50 units; at 200 units per full range that
        // is 0.25.
        for (int step = 1; step <= 5; ++step)
            rig.frame.platformOnMouseMoved(rig.pixels(124, 124 - 10 * step),
                                           kLButton | c.modifiers);
        rig.frame.platformOnMouseUp(rig.pixels(124, 74), kLButton | c.modifiers);
        EXPECT_NEAR(rig.knob->getValue(), c.expect, 1e-5f);
        ASSERT_GE(rig.listener.events.size(), 3u);
        EXPECT_EQ(rig.listener.events.front(), "begin");
        EXPECT_EQ(rig.listener.events.back(), "end");
        // Each of the five moves produces exactly one value notification between begin and end.
        EXPECT_EQ(std::count(rig.listener.events.begin(), rig.listener.events.end(), "value"), 5);
        EXPECT_NEAR(rig.listener.values.back(), c.expect, 1e-5f);
    }
}

TEST(CKnobDrag, CircularModeFollowsThePointersAngle)
{
    // Sweep 135..405 degrees clockwise (y down): straight up (270) is the middle,
    // three o'clock (360) is 5/6 of the way, the gap at six o'clock snaps to the nearer end.
    struct Case
    {
        const char* name;
        CCoord dx, dy;
        float expect;
    };
    const Case cases[] = {
        {"up", 0, -20, 0.5f},
        {"right", 20, 0, 225.f / 270.f},
        {"left", -20, 0, 45.f / 270.f},
        {"gap_right_of_bottom", 5, 20, 1.f},
        {"gap_left_of_bottom", -5, 20, 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KnobRig rig(kCircularMode);
        // The press starts 20 units straight above the centre, so the value depends only on where
        // the move ends.
        rig.frame.platformOnMouseDown({124, 124 - 20}, kLButton);
        // For "right" the pointer sits at three o'clock, 360° on the y-down circle, so the value
        // is (360 − 135) / 270 = 225/270.
        rig.frame.platformOnMouseMoved({124 + c.dx, 124 + c.dy}, kLButton);
        rig.frame.platformOnMouseUp({124 + c.dx, 124 + c.dy}, kLButton);
        EXPECT_NEAR(rig.knob->getValue(), c.expect, 1e-4f);
    }
}

TEST(CKnobDrag, RelativeCircularModeAddsTheTurnNotTheAngle)
{
    KnobRig rig(kRelativCircularMode);
    rig.knob->setValue(0.2f);
    // A quarter turn clockwise from three o'clock to six o'clock: 90 of 270 degrees.
    rig.frame.platformOnMouseDown({144, 124}, kLButton);
    rig.frame.platformOnMouseMoved({138, 138}, kLButton);
    rig.frame.platformOnMouseMoved({124, 144}, kLButton);
    rig.frame.platformOnMouseUp({124, 144}, kLButton);
    // A 90° turn out of 270 adds 1/3 to the starting 0.2, whatever the absolute angle of six
    // o'clock.
    EXPECT_NEAR(rig.knob->getValue(), 0.2f + 1.f / 3.f, 1e-4f);
}

TEST(CKnobDrag, DoubleClickRestoresTheDefaultInOneEdit)
{
    KnobRig rig(kLinearMode);
    rig.knob->setValue(0.9f);
    // The double-click flag on the press triggers the reset; the release then closes the same
    // single edit.
    rig.frame.platformOnMouseDown({124, 124}, kLButton | kDoubleClick);
    rig.frame.platformOnMouseUp({124, 124}, kLButton);
    EXPECT_EQ(rig.knob->getValue(), 0.5f);
    EXPECT_EQ(rig.listener.events, (std::vector<std::string>{"begin", "value", "end"}));
}

TEST(CKnobDrag, WheelStepsByTheWheelIncrementOfTheRange)
{
    KnobRig rig(kLinearMode);
    rig.knob->setMin(-48.f);
    rig.knob->setMax(48.f);
    rig.knob->setValue(0.f);
    // With the range −48 to 48 (96 wide), 0.01042 × 96 ≈ 1.0 per notch.
    rig.knob->setWheelInc(0.01042f);
    rig.frame.platformOnMouseWheel({124, 124}, CMouseWheelAxis::Vertical, 1.f, {});
    EXPECT_NEAR(rig.knob->getValue(), 1.f, 0.001f) << "one notch is one semitone";
}

TEST(CAnimKnobDrag, FilmStripKnobCountsAnglesCounterClockwise)
{
    // (225, -270) with angles counter-clockwise is the same sweep as (135, 270) clockwise.
    RecordingListener listener;
    CFrame frame(CRect(0, 0, 300, 300));
    auto* knob = new CAnimKnob(CRect(100, 100, 148, 148), &listener, 1);
    knob->setStartAngle(225.f * kDeg);
    knob->setRangeAngle(-270.f * kDeg);
    frame.addView(knob);
    // The press and release at three o'clock, with no move, set the value. Counting
    // counter-clockwise from 225°, three o'clock (0°) lies 225° into the sweep.
    frame.platformOnMouseDown({144, 124}, kLButton);
    frame.platformOnMouseUp({144, 124}, kLButton);
    EXPECT_NEAR(knob->getValue(), 225.f / 270.f, 1e-4f);
}

} // namespace
} // namespace Vantle::Test
