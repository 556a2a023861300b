/*
 * Tests the X11 input helpers that turn xcb data into VSTGUI input. buttonStateFromMask converts
 * an xcb key/button mask into mouse and modifier flags, whose value is read by calling the result.
 * buttonFlag maps X button numbers 1–3 to mouse buttons. wheelStep maps buttons 4–7 to a wheel
 * axis and direction and gives no step otherwise. DoubleClickDetector remembers the previous press
 * and, on each press, reports whether it completes a double click.
 */
#include "gui/platform/linux/xcb_input.h"

#include <gtest/gtest.h>

#include <xcb/xproto.h>

namespace Vantle::Test
{
namespace
{

using namespace VSTGUI;

TEST(XcbInput, MaskGivesButtonsAndModifiers)
{
    struct Case
    {
        const char* name;
        uint16_t mask;
        int32_t expected;
    };
    const Case cases[] = {
        {"nothing", 0, 0},
        {"left", XCB_KEY_BUT_MASK_BUTTON_1, kLButton},
        {"middle_right", XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3,
         kMButton | kRButton},
        {"shift_control_alt",
         XCB_KEY_BUT_MASK_SHIFT | XCB_KEY_BUT_MASK_CONTROL | XCB_KEY_BUT_MASK_MOD_1,
         kShift | kControl | kAlt},
        {"caps_lock_ignored", XCB_KEY_BUT_MASK_LOCK | XCB_KEY_BUT_MASK_BUTTON_1, kLButton},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The mask helper returns an object whose call operator gives the int32 flag set.
        EXPECT_EQ(X11::buttonStateFromMask(c.mask)(), c.expected);
    }
}

TEST(XcbInput, ButtonsOneToThreeAreMouseButtonsAndFourToSevenTheWheel)
{
    EXPECT_EQ(X11::buttonFlag(1), kLButton);
    EXPECT_EQ(X11::buttonFlag(2), kMButton);
    EXPECT_EQ(X11::buttonFlag(3), kRButton);
    struct Case
    {
        uint8_t button;
        CMouseWheelAxis axis;
        float distance;
    };
    const Case wheel[] = {{4, CMouseWheelAxis::Vertical, 1.f},
                          {5, CMouseWheelAxis::Vertical, -1.f},
                          {6, CMouseWheelAxis::Horizontal, 1.f},
                          {7, CMouseWheelAxis::Horizontal, -1.f}};
    for (const Case& c : wheel)
    {
        SCOPED_TRACE(int(c.button));
        // Wheel buttons produce no mouse button flag, so a scroll is never mistaken for a click.
        EXPECT_EQ(X11::buttonFlag(c.button), 0);
        const auto step = X11::wheelStep(c.button);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->axis, c.axis);
        EXPECT_EQ(step->distance, c.distance);
    }
    // Buttons outside 4–7 give no wheel step, whether a real mouse button (1) or past the range
    // (8).
    EXPECT_FALSE(X11::wheelStep(1));
    EXPECT_FALSE(X11::wheelStep(8));
}

TEST(XcbInput, DoubleClickNeedsSameButtonCloseInTimeAndPlace)
{
    struct Case
    {
        const char* name;
        uint8_t button;
        int x, y;
        uint32_t timeMs;
        bool isDouble;
    };
    // Each case follows a left press at (10, 10) at time 1000.
    const Case cases[] = {
        {"quick_same_spot", 1, 11, 9, 1300, true},
        {"at_the_interval", 1, 10, 10, 1000 + X11::DoubleClickDetector::kMaxIntervalMs, true},
        {"too_slow", 1, 10, 10, 1000 + X11::DoubleClickDetector::kMaxIntervalMs + 1, false},
        {"too_far", 1, 10 + X11::DoubleClickDetector::kMaxDistancePx + 1, 10, 1100, false},
        {"other_button", 3, 10, 10, 1100, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh detector per case, so each case starts from the same single first press.
        X11::DoubleClickDetector detector;
        EXPECT_FALSE(detector.press(1, 10, 10, 1000));
        EXPECT_EQ(detector.press(c.button, c.x, c.y, c.timeMs), c.isDouble);
    }
}

TEST(XcbInput, ThirdQuickPressStartsOverAndServerTimeMayWrap)
{
    X11::DoubleClickDetector detector;
    EXPECT_FALSE(detector.press(1, 0, 0, 100));
    EXPECT_TRUE(detector.press(1, 0, 0, 200));
    // After a double click the detector starts over, so a third quick press begins a new pair
    // instead of counting as another double.
    EXPECT_FALSE(detector.press(1, 0, 0, 300));

    X11::DoubleClickDetector wrapping;
    EXPECT_FALSE(wrapping.press(1, 0, 0, 0xFFFFFF00u));
    // X server time is 32-bit and wraps. The unsigned difference from 0xFFFFFF00 to 0x10 is 0x110,
    // 272 ms, and the detector accepts it as a double click.
    EXPECT_TRUE(wrapping.press(1, 0, 0, 0x00000010u));
}

} // namespace
} // namespace Vantle::Test
