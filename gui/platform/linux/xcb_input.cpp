/*
 * Maps X11 pointer state to the toolkit's flags without a connection. The mask and button
 * functions are plain lookups; DoubleClickDetector keeps the last press it saw and compares each
 * new one with it.
 */
#include "gui/platform/linux/xcb_input.h"

#include <xcb/xproto.h>

#include <cstdlib>

namespace VSTGUI::X11
{

CButtonState buttonStateFromMask(uint16_t mask)
{
    int32_t state = 0;
    if (mask & XCB_KEY_BUT_MASK_BUTTON_1) state |= kLButton;
    if (mask & XCB_KEY_BUT_MASK_BUTTON_2) state |= kMButton;
    if (mask & XCB_KEY_BUT_MASK_BUTTON_3) state |= kRButton;
    if (mask & XCB_KEY_BUT_MASK_SHIFT) state |= kShift;
    if (mask & XCB_KEY_BUT_MASK_CONTROL) state |= kControl;
    // Mod1 is Alt on every common keymap.
    if (mask & XCB_KEY_BUT_MASK_MOD_1) state |= kAlt;
    return state;
}

// Wheel buttons fall to 0 here, so callers treat them through wheelStep instead.
int32_t buttonFlag(uint8_t button)
{
    switch (button)
    {
    case 1:
        return kLButton;
    case 2:
        return kMButton;
    case 3:
        return kRButton;
    default:
        return 0;
    }
}

// Button 4 gives a vertical step of +1 and button 7 a horizontal step of -1; buttons 1-3 give
// nothing.
std::optional<WheelStep> wheelStep(uint8_t button)
{
    switch (button)
    {
    case 4:
        return WheelStep{CMouseWheelAxis::Vertical, 1.f};
    case 5:
        return WheelStep{CMouseWheelAxis::Vertical, -1.f};
    case 6:
        return WheelStep{CMouseWheelAxis::Horizontal, 1.f};
    case 7:
        return WheelStep{CMouseWheelAxis::Horizontal, -1.f};
    default:
        return std::nullopt;
    }
}

// Every press replaces the stored press, whether or not it completes a double-click.
bool DoubleClickDetector::press(uint8_t button, int x, int y, uint32_t timeMs)
{
    // X server times are 32-bit milliseconds that wrap; the unsigned difference survives that.
    const bool isDouble = button == lastButton && timeMs - lastTimeMs <= kMaxIntervalMs &&
                          std::abs(x - lastX) <= kMaxDistancePx &&
                          std::abs(y - lastY) <= kMaxDistancePx;
    // Storing 0 after a double-click makes the next press a fresh click; with a last time of
    // 0xFFFFFF00 and a new one of 0x40 the unsigned difference is 320 ms, within the limit.
    lastButton = isDouble ? 0 : button;
    lastX = x;
    lastY = y;
    lastTimeMs = timeMs;
    return isDouble;
}

} // namespace VSTGUI::X11
