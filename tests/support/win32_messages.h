#pragma once

// What a Windows window test does between its steps: let the window system deliver what is
// queued, and count the windows a view left under its host.

#include <windows.h>

namespace Vantle::Test
{

inline void pumpMessages()
{
    MSG message;
    for (int round = 0; round < 5; ++round)
    {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

inline int childWindows(HWND parent)
{
    int count = 0;
    EnumChildWindows(
        parent, [](HWND, LPARAM counter) { return ++*reinterpret_cast<int*>(counter), TRUE; },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace Vantle::Test
