/*
 * Drives the host window with synthetic input through XTEST. Positions in window pixels are
 * translated to root coordinates. Each faked event is followed by a server sync and a short run of
 * the host's loop, so the view handles it before the next one. play turns each script action into
 * these moves, presses and waits, in order.
 */
#include "tools/editor/xtest_input.h"

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace Vantle::EditorHost
{
namespace
{

// Long enough for the server to pass the event on and the view to handle it and paint.
constexpr int kSettleMs = 20;

} // namespace

XTestInput::XTestInput(HostWindow& window, HostRunLoop& runLoop)
    : window(window)
    , runLoop(runLoop)
{
}

bool XTestInput::isAvailable(std::string& error) const
{
    xcb_connection_t* c = window.getConnection();
    xcb_test_get_version_reply_t* version =
        xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 2), nullptr);
    free(version);
    if (!version) error = "the X server has no XTEST extension";
    return version != nullptr;
}

void XTestInput::fake(uint8_t type, uint8_t detail, int16_t rootX, int16_t rootY)
{
    xcb_connection_t* c = window.getConnection();
    // The window is none and the device id zero. Only motion uses rootX and rootY, which is why
    // they default to zero for buttons and keys.
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, XCB_NONE, rootX, rootY, 0);
    // sync sends the request and waits for the server. The loop then runs for kSettleMs, so the
    // view's handlers and painting see the event.
    window.sync();
    runLoop.runFor(kSettleMs);
}

void XTestInput::moveTo(int x, int y)
{
    xcb_connection_t* c = window.getConnection();
    // Coordinates are translated against the root of the connection's first screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t* onRoot = xcb_translate_coordinates_reply(
        c,
        xcb_translate_coordinates(c, window.id(), root, static_cast<int16_t>(x),
                                  static_cast<int16_t>(y)),
        nullptr);
    // When translation fails, no motion is sent and the move does nothing.
    if (!onRoot) return;
    // Motion with no window moves the pointer to absolute root coordinates.
    fake(XCB_MOTION_NOTIFY, 0, onRoot->dst_x, onRoot->dst_y);
    free(onRoot);
}

void XTestInput::press(int button)
{
    fake(XCB_BUTTON_PRESS, static_cast<uint8_t>(button));
}

void XTestInput::release(int button)
{
    fake(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button));
}

void XTestInput::wheel(int clicks)
{
    // Positive clicks use button 4 and negative ones button 5; zero sends nothing. Example: -3
    // sends three press-release pairs of button 5.
    const int button = clicks > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(clicks); ++i)
    {
        press(button);
        release(button);
    }
}

void XTestInput::drag(int fromX, int fromY, int toX, int toY, int steps)
{
    moveTo(fromX, fromY);
    press(1);
    // Integer division lands exactly on the target when i equals steps. Example: 0 to 100 in 3
    // steps moves to 33, 66 and then 100.
    for (int i = 1; i <= steps; ++i)
        moveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    release(1);
}

bool XTestInput::typeKey(uint32_t keysym)
{
    // A key-symbol table is built and freed on each call. The first keycode that the map gives for
    // keysym is used, and false is returned when there is none.
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(window.getConnection());
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : XCB_NO_SYMBOL;
    free(codes);
    xcb_key_symbols_free(symbols);
    if (code == XCB_NO_SYMBOL) return false;
    fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_RELEASE, code);
    return true;
}

void XTestInput::play(const PointerAction& action)
{
    using Kind = PointerAction::Kind;
    switch (action.kind)
    {
    case Kind::Move:
        moveTo(action.x, action.y);
        break;
    case Kind::Press:
        moveTo(action.x, action.y);
        press(action.amount);
        break;
    case Kind::Release:
        moveTo(action.x, action.y);
        release(action.amount);
        break;
    case Kind::Drag:
        drag(action.x, action.y, action.toX, action.toY, action.amount);
        break;
    case Kind::Wheel:
        moveTo(action.x, action.y);
        wheel(action.amount);
        break;
    case Kind::Wait:
        // A wait only runs the host's loop, so timers and painting go on during it.
        runLoop.runFor(action.amount);
        break;
    }
}

void XTestInput::play(const std::vector<PointerAction>& actions)
{
    for (const PointerAction& action : actions)
        play(action);
}

} // namespace Vantle::EditorHost
