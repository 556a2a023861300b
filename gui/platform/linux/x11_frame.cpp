#include "gui/platform/linux/x11_frame.h"

#include "gui/platform/cairo/cairo_draw_context.h"
#include "gui/platform/linux/x11_keys.h"
#include "gui/platform/platform_factory.h"

#include <cairo-xcb.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace VSTGUI
{
namespace
{

// Two presses of one button within this time and distance make a double-click.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(400);
constexpr int kDoubleClickDistance = 4;

xcb_visualtype_t* findVisual(xcb_screen_t* screen, xcb_visualid_t id)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == id) return visuals.data;
    return nullptr;
}

int32_t buttonsFromState(uint16_t state)
{
    int32_t buttons = 0;
    if (state & XCB_MOD_MASK_SHIFT) buttons |= kShift;
    if (state & XCB_MOD_MASK_CONTROL) buttons |= kControl;
    if (state & XCB_MOD_MASK_1) buttons |= kAlt;
    if (state & XCB_BUTTON_MASK_1) buttons |= kLButton;
    if (state & XCB_BUTTON_MASK_2) buttons |= kMButton;
    if (state & XCB_BUTTON_MASK_3) buttons |= kRButton;
    return buttons;
}

int32_t buttonBit(xcb_button_t detail)
{
    switch (detail)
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

} // namespace

struct X11Frame::Impl
{
    CFrame& frame;
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_visualtype_t* visual = nullptr;
    cairo_surface_t* windowSurface = nullptr;
    cairo_surface_t* backing = nullptr;
    std::unique_ptr<CairoDrawContext> context;
    KeyMap keys;
    int width = 0;
    int height = 0;
    std::chrono::steady_clock::time_point lastPress{};
    xcb_button_t lastButton = 0;
    CPoint lastPressAt;

    explicit Impl(CFrame& frame)
        : frame(frame)
    {
    }

    ~Impl()
    {
        context.reset();
        if (backing) cairo_surface_destroy(backing);
        if (windowSurface) cairo_surface_destroy(windowSurface);
        if (connection)
        {
            if (window) xcb_destroy_window(connection, window);
            xcb_flush(connection);
            xcb_disconnect(connection);
        }
    }

    // A backing pixmap of the window's size; the whole frame is marked dirty
    // and painted on the next turn of the loop.
    void makeBacking()
    {
        context.reset();
        if (backing) cairo_surface_destroy(backing);
        backing = cairo_surface_create_similar(windowSurface, CAIRO_CONTENT_COLOR, width, height);
        context = std::make_unique<CairoDrawContext>(backing, CRect(0, 0, width, height), 1.);
        frame.invalid();
    }

    void present(const CRect& pixels)
    {
        if (pixels.isEmpty()) return;
        cairo_t* cr = cairo_create(windowSurface);
        cairo_rectangle(cr, pixels.left, pixels.top, pixels.getWidth(), pixels.getHeight());
        cairo_clip(cr);
        cairo_set_source_surface(cr, backing, 0., 0.);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(windowSurface);
        xcb_flush(connection);
    }

    void paintDirty()
    {
        if (context && frame.hasDirtyRegion()) present(frame.render(*context));
    }

    CButtonState pressState(const xcb_button_press_event_t& e)
    {
        int32_t buttons = buttonsFromState(e.state) | buttonBit(e.detail);
        const auto now = std::chrono::steady_clock::now();
        const CPoint at(e.event_x, e.event_y);
        if (e.detail == lastButton && now - lastPress < kDoubleClickTime &&
            std::abs(at.x - lastPressAt.x) <= kDoubleClickDistance &&
            std::abs(at.y - lastPressAt.y) <= kDoubleClickDistance)
        {
            buttons |= kDoubleClick;
            lastButton = 0; // a third press starts over
        }
        else
            lastButton = e.detail;
        lastPress = now;
        lastPressAt = at;
        return buttons;
    }

    void handle(xcb_generic_event_t* event)
    {
        switch (event->response_type & 0x7f)
        {
        case XCB_EXPOSE:
        {
            const auto* e = reinterpret_cast<xcb_expose_event_t*>(event);
            present(CRect(e->x, e->y, e->x + e->width, e->y + e->height));
            break;
        }
        case XCB_BUTTON_PRESS:
        {
            const auto* e = reinterpret_cast<xcb_button_press_event_t*>(event);
            const CPoint at(e->event_x, e->event_y);
            // Buttons 4 to 7 are the wheel: up, down, left, right.
            if (e->detail >= 4 && e->detail <= 7)
            {
                const bool vertical = e->detail <= 5;
                const float distance = (e->detail == 4 || e->detail == 6) ? 1.f : -1.f;
                frame.platformOnMouseWheel(
                    at, vertical ? CMouseWheelAxis::Vertical : CMouseWheelAxis::Horizontal,
                    distance, buttonsFromState(e->state));
            }
            else
                frame.platformOnMouseDown(at, pressState(*e));
            break;
        }
        case XCB_BUTTON_RELEASE:
        {
            const auto* e = reinterpret_cast<xcb_button_release_event_t*>(event);
            if (e->detail < 4 || e->detail > 7)
                frame.platformOnMouseUp(CPoint(e->event_x, e->event_y),
                                        buttonsFromState(e->state) | buttonBit(e->detail));
            break;
        }
        case XCB_MOTION_NOTIFY:
        {
            const auto* e = reinterpret_cast<xcb_motion_notify_event_t*>(event);
            frame.platformOnMouseMoved(CPoint(e->event_x, e->event_y), buttonsFromState(e->state));
            break;
        }
        case XCB_LEAVE_NOTIFY:
            frame.platformOnMouseExited();
            break;
        case XCB_KEY_PRESS:
        {
            const auto* e = reinterpret_cast<xcb_key_press_event_t*>(event);
            VstKeyCode code = keys.translate(e->detail, e->state);
            if (code.character || code.virt) frame.platformOnKeyDown(code);
            break;
        }
        default:
            break;
        }
    }
};

X11Frame::X11Frame(std::unique_ptr<Impl> impl)
    : impl(std::move(impl))
{
}

X11Frame::~X11Frame()
{
    if (impl->frame.getPlatformFrame() == this) impl->frame.setPlatformFrame(nullptr);
}

std::unique_ptr<X11Frame> X11Frame::create(CFrame& frame, uint32_t parentWindow,
                                           const char* display)
{
    auto impl = std::make_unique<Impl>(frame);
    impl->connection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(impl->connection)) return nullptr;
    xcb_connection_t* c = impl->connection;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    impl->width = std::max(1, static_cast<int>(std::ceil(frame.getWidth())));
    impl->height = std::max(1, static_cast<int>(std::ceil(frame.getHeight())));

    impl->window = xcb_generate_id(c);
    const uint32_t mask = XCB_CW_EVENT_MASK;
    const uint32_t values[] = {XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                               XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                               XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS |
                               XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    const auto cookie = xcb_create_window_checked(
        c, XCB_COPY_FROM_PARENT, impl->window, parentWindow, 0, 0,
        static_cast<uint16_t>(impl->width), static_cast<uint16_t>(impl->height), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, mask, values);
    if (xcb_generic_error_t* error = xcb_request_check(c, cookie))
    {
        std::free(error);
        impl->window = 0;
        return nullptr;
    }
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, impl->window), nullptr);
    impl->visual = attributes ? findVisual(screen, attributes->visual) : nullptr;
    std::free(attributes);
    if (!impl->visual) return nullptr;
    impl->windowSurface =
        cairo_xcb_surface_create(c, impl->window, impl->visual, impl->width, impl->height);
    impl->keys.load(c);
    impl->makeBacking();
    xcb_map_window(c, impl->window);
    xcb_flush(c);

    auto platform = std::unique_ptr<X11Frame>(new X11Frame(std::move(impl)));
    frame.setPlatformFrame(platform.get());
    return platform;
}

uint32_t X11Frame::getWindow() const
{
    return impl->window;
}

int X11Frame::getFileDescriptor() const
{
    return xcb_get_file_descriptor(impl->connection);
}

void X11Frame::processEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(impl->connection))
    {
        impl->handle(event);
        std::free(event);
    }
    impl->paintDirty();
}

void X11Frame::onTimer()
{
    // One clock for every window of the process, counted from the first tick.
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    getPlatformFactory().getTimerQueue().advanceTo(static_cast<uint64_t>(elapsed.count()));
    impl->paintDirty();
}

void X11Frame::invalidRect(const CRect& /*pixels*/)
{
    // The frame keeps the dirty rectangles; they are painted on the next turn
    // of the event loop or the timer, never inside the setter that caused them.
}

void X11Frame::setSize(const CRect& pixels)
{
    const int width = std::max(1, static_cast<int>(std::ceil(pixels.getWidth())));
    const int height = std::max(1, static_cast<int>(std::ceil(pixels.getHeight())));
    if (width == impl->width && height == impl->height) return;
    impl->width = width;
    impl->height = height;
    const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(impl->connection, impl->window,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    cairo_xcb_surface_set_size(impl->windowSurface, width, height);
    impl->makeBacking();
}

} // namespace VSTGUI
