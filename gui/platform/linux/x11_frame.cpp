#include "gui/platform/linux/x11_frame.h"

#include "gui/platform/cairo/cairo_draw_context.h"
#include "gui/platform/platform_factory.h"

#include <cairo-xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace VSTGUI
{
namespace
{

// Toolkit timers of every window run on one clock that stands still while no window ticks, so
// a timer started after a pause counts from its start instead of firing a burst for the pause.
class ToolkitClock
{
public:
    static void windowStartsTicking()
    {
        if (tickingWindows++ == 0) last = Clock::now();
    }
    static void windowStopsTicking() { --tickingWindows; }
    static void advance()
    {
        if (tickingWindows == 0) last = Clock::now();
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last);
        // The part of a millisecond not handed on stays for the next tick.
        last += elapsed;
        getPlatformFactory().getTimerQueue().advance(static_cast<uint32_t>(elapsed.count()));
    }

private:
    using Clock = std::chrono::steady_clock;
    static inline Clock::time_point last;
    static inline int tickingWindows = 0;
};

xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id)
{
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id) return visuals.data;
    return nullptr;
}

int pixelExtent(CCoord c)
{
    return std::max(1, static_cast<int>(std::ceil(c)));
}

} // namespace

X11Frame::X11Frame(CFrame& frame)
    : frame(frame)
{
}

std::unique_ptr<X11Frame> X11Frame::create(CFrame& frame, uint32_t parentWindow,
                                           const char* display, std::string* error)
{
    std::unique_ptr<X11Frame> platform(new X11Frame(frame));
    std::string message;
    if (platform->open(parentWindow, display, message)) return platform;
    if (error) *error = message;
    return nullptr;
}

bool X11Frame::open(uint32_t parentWindow, const char* display, std::string& error)
{
    connection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(connection))
    {
        const char* name = display ? display : std::getenv("DISPLAY");
        error = std::string("cannot connect to the X display ") + (name ? name : "(unset)");
        return false;
    }
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, parentWindow), nullptr);
    if (!tree)
    {
        error = "the parent window does not exist";
        return false;
    }
    free(tree);

    xembed.load(connection);

    const int width = pixelExtent(frame.getWidth());
    const int height = pixelExtent(frame.getHeight());
    window = xcb_generate_id(connection);
    // No background: the server would clear exposed areas that the next copy paints anyway.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                   XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                   XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                   XCB_EVENT_MASK_KEY_PRESS};
    // An XEmbed host reads _XEMBED_INFO as soon as it learns of a new child. With the server
    // held, no other client's request runs between the window's creation and its property.
    xcb_grab_server(connection);
    const xcb_void_cookie_t created = xcb_create_window_checked(
        connection, XCB_COPY_FROM_PARENT, window, parentWindow, 0, 0, static_cast<uint16_t>(width),
        static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    xembed.publish(window);
    xcb_ungrab_server(connection);
    xcb_generic_error_t* failure = xcb_request_check(connection, created);
    if (failure)
    {
        free(failure);
        window = 0;
        error = "the child window could not be created";
        return false;
    }
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    xcb_visualtype_t* visual =
        attributes ? findVisual(xcb_get_setup(connection), attributes->visual) : nullptr;
    free(attributes);
    if (!visual)
    {
        error = "the window's visual is unknown";
        return false;
    }
    windowSurface = cairo_xcb_surface_create(connection, window, visual, width, height);
    makeBacking(width, height);
    keys.load(connection);
    // An XEmbed host maps the window by its XEMBED_MAPPED flag, others never map it. Mapping it
    // here serves both: the server ignores the host's map of a mapped window, and a host that
    // redirects its children's maps receives this one as its own request.
    xcb_map_window(connection, window);
    xcb_flush(connection);

    frame.setPlatformFrame(this);
    frame.invalid();
    // Replies above may have queued events that the descriptor will not announce again.
    processEvents();
    return true;
}

X11Frame::~X11Frame()
{
    if (timerWanted) ToolkitClock::windowStopsTicking();
    if (frame.getPlatformFrame() == this) frame.setPlatformFrame(nullptr);
    if (backing) cairo_surface_destroy(backing);
    if (windowSurface)
    {
        // cairo keeps a device per connection and would hand its stale state to a later
        // connection that happens to reuse the address; finishing it drops that.
        cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(windowSurface));
        cairo_surface_destroy(windowSurface);
        cairo_device_finish(device);
        cairo_device_destroy(device);
    }
    if (window) xcb_destroy_window(connection, window);
    if (connection)
    {
        // A round trip, not just a flush: the server handles each client on its own turn, so
        // without it the host may still see our window after removed() returned.
        if (window && !xcb_connection_has_error(connection))
            std::free(
                xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
    }
}

int X11Frame::getFileDescriptor() const
{
    return xcb_get_file_descriptor(connection);
}

bool X11Frame::isConnectionLost() const
{
    return xcb_connection_has_error(connection) != 0;
}

void X11Frame::setTimerWishListener(std::function<void()> listener)
{
    timerWishListener = std::move(listener);
}

void X11Frame::invalidRect(const CRect&)
{
    // Painting waits for the loop's next turn, however many rectangles arrive before it.
    updateTimerWish();
}

void X11Frame::setSize(const CRect& pixels)
{
    const int width = pixelExtent(pixels.getWidth());
    const int height = pixelExtent(pixels.getHeight());
    const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    cairo_xcb_surface_set_size(windowSurface, width, height);
    makeBacking(width, height);
    xcb_flush(connection);
}

void X11Frame::makeBacking(int width, int height)
{
    if (backing) cairo_surface_destroy(backing);
    backing = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

void X11Frame::processEvents()
{
    if (isConnectionLost()) return;
    // Painting can read replies and so queue events again; a few rounds drain any of that.
    for (int round = 0; round < 4; ++round)
    {
        const bool any = dispatchQueued();
        if (!any && !frame.hasDirtyRegion() && exposed.empty()) break;
        paint();
    }
    xcb_flush(connection);
    updateTimerWish();
}

void X11Frame::onTimer()
{
    ToolkitClock::advance();
    processEvents();
}

bool X11Frame::dispatchQueued()
{
    bool any = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
    {
        dispatch(*event);
        free(event);
        any = true;
    }
    return any;
}

void X11Frame::dispatch(const xcb_generic_event_t& event)
{
    switch (event.response_type & 0x7f)
    {
    case XCB_EXPOSE:
    {
        const auto& e = reinterpret_cast<const xcb_expose_event_t&>(event);
        exposed.emplace_back(e.x, e.y, e.x + e.width, e.y + e.height);
        break;
    }
    case XCB_BUTTON_PRESS:
    {
        const auto& e = reinterpret_cast<const xcb_button_press_event_t&>(event);
        const CPoint where(e.event_x, e.event_y);
        const CButtonState modifiers = X11::buttonStateFromMask(e.state);
        if (const auto wheel = X11::wheelStep(e.detail))
        {
            frame.platformOnMouseWheel(where, wheel->axis, wheel->distance, modifiers);
            break;
        }
        if (X11::buttonFlag(e.detail) == 0) break;
        xembed.onPress(e.time);
        frame.platformOnMouseDown(where, pressState(e));
        break;
    }
    case XCB_BUTTON_RELEASE:
    {
        const auto& e = reinterpret_cast<const xcb_button_release_event_t&>(event);
        if (X11::buttonFlag(e.detail) == 0) break;
        // The mask still holds the released button; the release names only that one.
        const CButtonState held = X11::buttonStateFromMask(e.state);
        frame.platformOnMouseUp(CPoint(e.event_x, e.event_y),
                                held.getModifierState() | X11::buttonFlag(e.detail));
        break;
    }
    case XCB_MOTION_NOTIFY:
    {
        const auto& e = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        frame.platformOnMouseMoved(CPoint(e.event_x, e.event_y), X11::buttonStateFromMask(e.state));
        break;
    }
    case XCB_KEY_PRESS:
    {
        // Hosts leave the keyboard focus on their own window; X reports keys to the window
        // under the pointer, so the editor gets them while the pointer is over it.
        const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(event);
        VstKeyCode code = keys.translate(e.detail, e.state);
        if (code.character || code.virt) frame.platformOnKeyDown(code);
        break;
    }
    case XCB_CLIENT_MESSAGE:
        xembed.handle(reinterpret_cast<const xcb_client_message_event_t&>(event));
        break;
    case XCB_MAPPING_NOTIFY:
        keys.load(connection);
        break;
    case XCB_ENTER_NOTIFY:
    {
        const auto& e = reinterpret_cast<const xcb_enter_notify_event_t&>(event);
        if (e.mode == XCB_NOTIFY_MODE_NORMAL)
            frame.platformOnMouseMoved(CPoint(e.event_x, e.event_y),
                                       X11::buttonStateFromMask(e.state));
        break;
    }
    case XCB_LEAVE_NOTIFY:
    {
        const auto& e = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
        if (e.mode == XCB_NOTIFY_MODE_NORMAL) frame.platformOnMouseExited();
        // Another client grabbed the pointer: the release of a press in progress goes there.
        if (e.mode == XCB_NOTIFY_MODE_GRAB) frame.platformOnMouseCancel();
        break;
    }
    default:
        break;
    }
}

CButtonState X11Frame::pressState(const xcb_button_press_event_t& e)
{
    int32_t state = X11::buttonStateFromMask(e.state)() | X11::buttonFlag(e.detail);
    // Events another client sends carry no server time; the local clock stands in.
    const uint32_t timeMs =
        e.time != XCB_CURRENT_TIME
            ? e.time
            : static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
    if (clicks.press(e.detail, e.event_x, e.event_y, timeMs)) state |= kDoubleClick;
    return state;
}

void X11Frame::paint()
{
    if (frame.hasDirtyRegion())
    {
        CRect painted;
        {
            CairoDrawContext context(backing,
                                     CRect(0., 0., cairo_image_surface_get_width(backing),
                                           cairo_image_surface_get_height(backing)),
                                     1.);
            painted = frame.render(context);
        }
        cairo_surface_flush(backing);
        copyToWindow(painted);
    }
    for (const CRect& r : exposed)
        copyToWindow(r);
    exposed.clear();
}

void X11Frame::copyToWindow(const CRect& pixels)
{
    if (pixels.isEmpty()) return;
    cairo_t* cr = cairo_create(windowSurface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, backing, 0., 0.);
    cairo_rectangle(cr, pixels.left, pixels.top, pixels.getWidth(), pixels.getHeight());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(windowSurface);
}

void X11Frame::updateTimerWish()
{
    const bool wanted =
        frame.hasDirtyRegion() || getPlatformFactory().getTimerQueue().hasRunningTimers();
    if (wanted == timerWanted) return;
    timerWanted = wanted;
    if (wanted)
        ToolkitClock::windowStartsTicking();
    else
        ToolkitClock::windowStopsTicking();
    if (timerWishListener) timerWishListener();
}

} // namespace VSTGUI
