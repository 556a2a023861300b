/*
 * Registers a class with the default window procedure and opens a visible overlapping window at
 * the origin. The destructor destroys that window and pumps messages, so the destruction is
 * delivered before the test goes on.
 */
#pragma once

// A top-level window standing in for a Windows host's editor window.

#include "tests/support/win32_messages.h"

#include <windows.h>

namespace Vantle::Test
{

class Win32HostWindow
{
public:
    Win32HostWindow(int width, int height)
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        // The result is ignored: a second window finds the class already registered and is still
        // created from it.
        RegisterClassExW(&windowClass);
        window =
            CreateWindowExW(0, kClassName, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width,
                            height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~Win32HostWindow()
    {
        if (window) DestroyWindow(window);
        pumpMessages();
    }
    Win32HostWindow(const Win32HostWindow&) = delete;
    Win32HostWindow& operator=(const Win32HostWindow&) = delete;

    // The first child window: the plug-in's view once attached.
    HWND firstChild() const { return FindWindowExW(window, nullptr, nullptr, nullptr); }

    // Null when creation failed; the destructor then only pumps messages.
    HWND window = nullptr;

private:
    static constexpr const wchar_t* kClassName = L"VantleModuleTestHost";
};

} // namespace Vantle::Test
