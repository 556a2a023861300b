#pragma once

#include "gui/lib/frame.h"

#include <cstdint>
#include <memory>

namespace VSTGUI
{

// Shows a CFrame in an X11 child window of the host's window, through xcb and
// cairo. It owns no thread and no loop: the host's run loop watches
// getFileDescriptor() and calls processEvents() when it is readable, and calls
// onTimer() on its UI timer. The picture is kept in a backing pixmap, so an
// expose only copies pixels; the frame itself paints only its dirty region.
class X11Frame final : public IPlatformFrame
{
public:
    // Null when no X server can be reached or the parent window does not exist.
    // display null means the DISPLAY variable.
    static std::unique_ptr<X11Frame> create(CFrame& frame, uint32_t parentWindow,
                                            const char* display = nullptr);
    ~X11Frame() override;
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    uint32_t getWindow() const;
    int getFileDescriptor() const;
    // Reads every pending X event, hands it to the frame, then paints what became dirty.
    void processEvents();
    // Brings the UI timers up to the real time and paints what is dirty.
    void onTimer();

    void invalidRect(const CRect& pixels) override;
    void setSize(const CRect& pixels) override;

private:
    struct Impl;
    explicit X11Frame(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl;
};

} // namespace VSTGUI
