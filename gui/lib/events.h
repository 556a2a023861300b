#pragma once

#include "gui/lib/point.h"

#include <cstdint>

namespace VSTGUI
{

enum CButton : int32_t
{
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

// Mouse buttons, modifier keys and the double-click mark in one bit set.
class CButtonState
{
public:
    constexpr CButtonState(int32_t state = 0)
        : state(state)
    {
    }

    constexpr int32_t getButtonState() const
    {
        return state & (kLButton | kMButton | kRButton | kButton4 | kButton5);
    }
    constexpr int32_t getModifierState() const
    {
        return state & (kShift | kControl | kAlt | kApple);
    }
    constexpr bool isLeftButton() const { return (state & kLButton) != 0; }
    constexpr bool isRightButton() const { return (state & kRButton) != 0; }
    constexpr bool isDoubleClick() const { return (state & kDoubleClick) != 0; }
    constexpr bool operator&(int32_t mask) const { return (state & mask) != 0; }
    constexpr bool operator==(const CButtonState&) const = default;
    constexpr int32_t operator()() const { return state; }

private:
    int32_t state;
};

enum CMouseEventResult
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    // Handled, and the view wants no move or release until the next press.
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum class CMouseWheelAxis
{
    Vertical,
    Horizontal,
};

enum class EventType
{
    MouseDown,
    MouseMove,
    MouseUp,
    MouseWheel,
    MouseEnter,
    MouseExit,
};

// What mouse observers see: the position in frame units (before the zoom).
struct MouseEvent
{
    EventType type = EventType::MouseMove;
    CPoint mousePosition;
    CButtonState buttonState;
    float wheelDelta = 0.f;
    bool consumed = false;
};

enum VirtualKey : uint8_t
{
    VKEY_NONE = 0,
    VKEY_BACK,
    VKEY_TAB,
    VKEY_RETURN,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_END,
    VKEY_HOME,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
    VKEY_ENTER,
};

enum ModifierKey : uint8_t
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3,
};

// A key press: a character (UTF-32, 0 for none) or a virtual key, with modifiers.
struct VstKeyCode
{
    int32_t character = 0;
    uint8_t virt = VKEY_NONE;
    uint8_t modifier = 0;
};

} // namespace VSTGUI
