#pragma once

// The toolkit's view of X11 pointer input: modifier masks, button numbers and
// double-clicks, free of any connection so it can be checked without a display.

#include "gui/lib/events.h"

#include <cstdint>
#include <optional>

namespace VSTGUI::X11
{

// Buttons held and modifier keys from an X11 state mask (the state before the event).
CButtonState buttonStateFromMask(uint16_t mask);

// The button flag of X11 button 1-3; 0 for the wheel buttons and unknown ones.
int32_t buttonFlag(uint8_t button);

struct WheelStep
{
    CMouseWheelAxis axis;
    float distance;
};

// Buttons 4-7 are wheel clicks: up and left give +1, down and right -1.
std::optional<WheelStep> wheelStep(uint8_t button);

// Tells a second press of the same button, close in time and place, from a fresh click.
class DoubleClickDetector
{
public:
    static constexpr uint32_t kMaxIntervalMs = 400;
    static constexpr int kMaxDistancePx = 4;

    // True when this press completes a double-click; a third press starts over.
    bool press(uint8_t button, int x, int y, uint32_t timeMs);

private:
    uint8_t lastButton = 0;
    int lastX = 0;
    int lastY = 0;
    uint32_t lastTimeMs = 0;
};

} // namespace VSTGUI::X11
