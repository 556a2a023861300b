#pragma once

#include "gui/lib/events.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace VSTGUI
{

// The server's keycode-to-keysym table, turned into the toolkit's key codes.
class KeyMap
{
public:
    void load(xcb_connection_t* connection);
    // Character keys give their character (Shift picks the second column),
    // the keys views use give a virtual key; others give neither.
    VstKeyCode translate(xcb_keycode_t keycode, uint16_t state) const;

private:
    uint32_t keysym(xcb_keycode_t keycode, int column) const;

    std::vector<uint32_t> symbols;
    xcb_keycode_t minKeycode = 0;
    int perKeycode = 0;
};

} // namespace VSTGUI
