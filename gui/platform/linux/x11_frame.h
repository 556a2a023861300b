#pragma once

// Shows a CFrame in an X11 child window of the host's window, through xcb and cairo, on an
// xcb connection of its own, so closing it hands every X resource it made back to the
// server. The window speaks XEmbed to hosts that do (xembed_client.h). It owns no thread and no
// loop: whoever runs the loop watches getFileDescriptor() and calls processEvents() when it is
// readable, and calls onTimer() while wantsTimer() holds (something is dirty or a UI timer runs),
// so an idle editor costs nothing. The picture is kept in a backing image: the frame paints only
// its dirty region into it, and an expose only copies pixels. [ui]

#include "gui/lib/frame.h"
#include "gui/platform/linux/x11_keys.h"
#include "gui/platform/linux/xcb_input.h"
#include "gui/platform/linux/xembed_client.h"

#include <cairo.h>
#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI
{

class X11Frame final : public IPlatformFrame
{
public:
    // A mapped child window of parentWindow, of the frame's pixel size, installed as the
    // frame's platform frame. display null means the DISPLAY variable. Null, with a message in
    // *error when given, when the server or the parent cannot be reached.
    static std::unique_ptr<X11Frame> create(CFrame& frame, uint32_t parentWindow,
                                            const char* display = nullptr,
                                            std::string* error = nullptr);
    ~X11Frame() override;
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    uint32_t getWindow() const { return window; }
    int getFileDescriptor() const;
    // Reads every pending X event, hands it to the frame, then paints what became dirty or
    // was exposed.
    void processEvents();
    // Brings the UI timers up to the real time and paints what is dirty.
    void onTimer();

    // Whether onTimer has work: a dirty rectangle or a running UI timer.
    bool wantsTimer() const { return timerWanted; }
    // Called whenever wantsTimer() changes.
    void setTimerWishListener(std::function<void()> listener);
    // The server is gone; the descriptor stays readable but nothing more arrives.
    bool isConnectionLost() const;

    void invalidRect(const CRect& pixels) override;
    void setSize(const CRect& pixels) override;

private:
    explicit X11Frame(CFrame& frame);
    bool open(uint32_t parentWindow, const char* display, std::string& error);
    void dispatch(const xcb_generic_event_t& event);
    bool dispatchQueued();
    void paint();
    void copyToWindow(const CRect& pixels);
    void makeBacking(int width, int height);
    CButtonState pressState(const xcb_button_press_event_t& event);
    void updateTimerWish();

    CFrame& frame;
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    cairo_surface_t* windowSurface = nullptr;
    cairo_surface_t* backing = nullptr;
    KeyMap keys;
    XEmbedClient xembed;
    std::vector<CRect> exposed;
    X11::DoubleClickDetector clicks;
    std::function<void()> timerWishListener;
    bool timerWanted = false;
};

} // namespace VSTGUI
