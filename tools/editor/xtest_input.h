#pragma once

// Real pointer and key input for a window, made by the server's XTEST extension: the events
// reach the plug-in's window exactly as a user's would. Each action lets the host's run loop run
// until the view has seen it. [ui]

#include "tools/editor/host_run_loop.h"
#include "tools/editor/host_window.h"
#include "tools/editor/pointer_script.h"

#include <string>
#include <vector>

namespace Vantle::EditorHost
{

class XTestInput
{
public:
    XTestInput(HostWindow& window, HostRunLoop& runLoop);

    // False, with a message in error, when the server lacks XTEST.
    bool isAvailable(std::string& error) const;

    // Coordinates are pixels of the host window.
    void moveTo(int x, int y);
    void press(int button);
    void release(int button);
    // Clicks of button 4 (up) or 5 (down).
    void wheel(int clicks);
    void drag(int fromX, int fromY, int toX, int toY, int steps);
    // Presses and releases the key that the keyboard map gives keysym (an X keysym).
    bool typeKey(uint32_t keysym);
    void play(const PointerAction& action);
    void play(const std::vector<PointerAction>& actions);

private:
    void fake(uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0);

    HostWindow& window;
    HostRunLoop& runLoop;
};

} // namespace Vantle::EditorHost
