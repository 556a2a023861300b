#include "gui/platform/linux/xcb_input.h"

#include <X11/keysym.h>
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

std::optional<VstKeyCode> keyCodeFromKeysym(uint32_t keysym, uint16_t mask)
{
    struct Virtual
    {
        uint32_t keysym;
        VirtualKey key;
    };
    static constexpr Virtual kVirtualKeys[] = {
        {XK_BackSpace, VKEY_BACK},     {XK_Tab, VKEY_TAB},        {XK_Return, VKEY_RETURN},
        {XK_Escape, VKEY_ESCAPE},      {XK_space, VKEY_SPACE},    {XK_End, VKEY_END},
        {XK_Home, VKEY_HOME},          {XK_Left, VKEY_LEFT},      {XK_Up, VKEY_UP},
        {XK_Right, VKEY_RIGHT},        {XK_Down, VKEY_DOWN},      {XK_Page_Up, VKEY_PAGEUP},
        {XK_Page_Down, VKEY_PAGEDOWN}, {XK_KP_Enter, VKEY_ENTER},
    };
    VstKeyCode code;
    if (mask & XCB_KEY_BUT_MASK_SHIFT) code.modifier |= MODIFIER_SHIFT;
    if (mask & XCB_KEY_BUT_MASK_CONTROL) code.modifier |= MODIFIER_CONTROL;
    if (mask & XCB_KEY_BUT_MASK_MOD_1) code.modifier |= MODIFIER_ALTERNATE;
    for (const Virtual& v : kVirtualKeys)
        if (v.keysym == keysym)
        {
            code.virt = v.key;
            return code;
        }
    // Latin-1 keysyms are their code points; the rest of Unicode is offset by 0x1000000.
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        code.character = static_cast<int32_t>(keysym);
    else if (keysym >= 0x1000100 && keysym <= 0x110ffff)
        code.character = static_cast<int32_t>(keysym - 0x1000000);
    else
        return std::nullopt;
    return code;
}

bool DoubleClickDetector::press(uint8_t button, int x, int y, uint32_t timeMs)
{
    // X server times are 32-bit milliseconds that wrap; the unsigned difference survives that.
    const bool isDouble = button == lastButton && timeMs - lastTimeMs <= kMaxIntervalMs &&
                          std::abs(x - lastX) <= kMaxDistancePx &&
                          std::abs(y - lastY) <= kMaxDistancePx;
    lastButton = isDouble ? 0 : button;
    lastX = x;
    lastY = y;
    lastTimeMs = timeMs;
    return isDouble;
}

} // namespace VSTGUI::X11
