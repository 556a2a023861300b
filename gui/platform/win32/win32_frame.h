#pragma once

// Shows a CFrame in a child window of the host's HWND. The frame paints its dirty region
// into a backing surface (Direct2D on a WIC bitmap); WM_PAINT only copies pixels from it.
// Mouse, wheel, capture, focus and key messages become the frame's events; a window timer
// drives the UI timers. The window class is registered with the first window and dropped
// by unregisterWindowClass when the module unloads. [ui]

#include "gui/lib/frame.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <string>

namespace VSTGUI
{

class D2DOffscreen;

class Win32Frame final : public IPlatformFrame
{
public:
    // A visible child window of parent of the frame's pixel size, installed as the frame's
    // platform frame. Null, with a message in *error when given, when it cannot be made.
    static std::unique_ptr<Win32Frame> create(CFrame& frame, HWND parent,
                                              std::string* error = nullptr);
    ~Win32Frame() override;
    Win32Frame(const Win32Frame&) = delete;
    Win32Frame& operator=(const Win32Frame&) = delete;

    HWND getWindow() const { return window; }
    // Brings the UI timers up to the real time and paints what is dirty (the window's timer
    // calls it; a test may too).
    void onTimer();

    void invalidRect(const CRect& pixels) override;
    void setSize(const CRect& pixels) override;

    // For the module's exit: false while a window of the class still exists.
    static bool unregisterWindowClass();

private:
    explicit Win32Frame(CFrame& frame);
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void makeBacking();

    CFrame& frame;
    HWND window = nullptr;
    std::unique_ptr<D2DOffscreen> backing;
    bool tracking = false;
};

} // namespace VSTGUI
