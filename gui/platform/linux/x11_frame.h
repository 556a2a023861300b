#pragma once

// A CFrame shown in an X11 child window of a host's window. The window has its own xcb
// connection, so closing it hands every X resource it made back to the server. The frame
// paints into a backing image; the window receives the painted rectangles, and an expose
// copies from the image without asking any view to draw. Events arrive through the host's
// run loop (the connection's descriptor); an idle timer is registered only while there is a
// dirty rectangle or a running toolkit timer, so an idle editor costs nothing. [ui]

#include "gui/lib/frame.h"
#include "gui/platform/linux/xcb_input.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <cairo.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <memory>
#include <string>
#include <vector>

namespace VSTGUI
{

class X11Frame final : public IPlatformFrame
{
public:
    // The idle timer's period while something is due.
    static constexpr uint32_t kTickMs = 16;

    // A mapped child window of parentWindow on the display named by DISPLAY, of the frame's
    // pixel size, installed as the frame's platform frame. Null, with a message in error,
    // when the display or the parent cannot be reached.
    static std::unique_ptr<X11Frame> create(CFrame& frame, uint32_t parentWindow,
                                            Steinberg::Linux::IRunLoop* runLoop,
                                            std::string& error);
    ~X11Frame() override;
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    uint32_t getWindow() const { return window; }

    void invalidRect(const CRect& pixels) override;
    void setSize(const CRect& pixels) override;

    // Dispatches every event the server sent, then paints what became dirty or was exposed.
    void handleEvents();
    // The idle timer: due toolkit timers, then the same as handleEvents.
    void tick();

private:
    class EventHandler;
    class TimerHandler;

    X11Frame(CFrame& frame, Steinberg::Linux::IRunLoop* runLoop);
    bool open(uint32_t parentWindow, std::string& error);
    void dispatch(const xcb_generic_event_t& event);
    bool dispatchQueued();
    void paint();
    void copyToWindow(const CRect& pixels);
    void makeBacking(int width, int height);
    void updateTicking();
    void stopListening();

    CFrame& frame;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
    std::unique_ptr<EventHandler> eventHandler;
    std::unique_ptr<TimerHandler> timerHandler;
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    cairo_surface_t* windowSurface = nullptr;
    cairo_surface_t* backing = nullptr;
    xcb_key_symbols_t* keySymbols = nullptr;
    std::vector<CRect> exposed;
    X11::DoubleClickDetector clicks;
    bool listening = false;
    bool ticking = false;
};

} // namespace VSTGUI
