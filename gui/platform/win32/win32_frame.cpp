/*
 * Embeds a CFrame in a child window of the host's HWND and turns that window's messages into frame
 * events. create registers the window class once per module and makes the child window, passing
 * the Win32Frame as the creation parameter. It then builds an offscreen backing of the frame's
 * pixel size, installs itself as the frame's platform frame and starts a repeating window timer.
 * Each tick advances the shared timer queue to a clock common to all windows and invalidates the
 * frame's dirty rectangle, so WM_PAINT renders the dirty views into the backing and copies only
 * the exposed rectangle to the screen. WM_NCDESTROY unlinks the object and lowers the window count
 * that unregisterWindowClass checks.
 */
#include "gui/platform/win32/win32_frame.h"

#include "gui/platform/direct2d/d2d_offscreen.h"
#include "gui/platform/platform_factory.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace VSTGUI
{
namespace
{

constexpr const wchar_t* kClassName = L"VantleFrameWindow";
constexpr UINT_PTR kTimerId = 1;
// About 60 updates a second for dirty views and UI timers.
constexpr UINT kTimerMs = 16;

// Looks up the module that contains this function, not the host's executable, so the class belongs
// to the plug-in's own instance; the unchanged-refcount flag means no FreeLibrary is owed for it.
HINSTANCE moduleInstance()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&moduleInstance), &module);
    return module;
}

// Shared by every Win32Frame in the module: the class is registered at most once, and openWindows
// counts windows from successful creation until WM_NCDESTROY.
bool classRegistered = false;
int openWindows = 0;

// Every window advances the one timer clock from the same origin.
uint64_t clockMs()
{
    // A function-local static, so the origin is fixed by the first call from any window and later
    // windows share it; the first tick reads about 0.
    static const ULONGLONG origin = GetTickCount64();
    return GetTickCount64() - origin;
}

// GetKeyState is negative while the key is down, as of the message being processed rather than the
// moment of the call.
int32_t modifiers()
{
    int32_t state = 0;
    if (GetKeyState(VK_SHIFT) < 0) state |= kShift;
    if (GetKeyState(VK_CONTROL) < 0) state |= kControl;
    if (GetKeyState(VK_MENU) < 0) state |= kAlt;
    return state;
}

// Mouse state combines the keyboard modifiers with the buttons flagged in the message's MK_ bits.
int32_t buttons(WPARAM wParam)
{
    int32_t state = modifiers();
    if (wParam & MK_LBUTTON) state |= kLButton;
    if (wParam & MK_MBUTTON) state |= kMButton;
    if (wParam & MK_RBUTTON) state |= kRButton;
    return state;
}

// The same keys as modifiers, but in the modifier bits that VstKeyCode carries.
uint8_t keyModifiers()
{
    uint8_t state = 0;
    if (GetKeyState(VK_SHIFT) < 0) state |= MODIFIER_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) state |= MODIFIER_CONTROL;
    if (GetKeyState(VK_MENU) < 0) state |= MODIFIER_ALTERNATE;
    return state;
}

// Only navigation and editing keys map; everything else gives VKEY_NONE, so WM_KEYDOWN hands it to
// DefWindowProc and printable keys come back through WM_CHAR.
VirtualKey virtualKey(WPARAM key)
{
    switch (key)
    {
    case VK_BACK:
        return VKEY_BACK;
    case VK_TAB:
        return VKEY_TAB;
    case VK_RETURN:
        return VKEY_RETURN;
    case VK_ESCAPE:
        return VKEY_ESCAPE;
    case VK_END:
        return VKEY_END;
    case VK_HOME:
        return VKEY_HOME;
    case VK_LEFT:
        return VKEY_LEFT;
    case VK_UP:
        return VKEY_UP;
    case VK_RIGHT:
        return VKEY_RIGHT;
    case VK_DOWN:
        return VKEY_DOWN;
    case VK_PRIOR:
        return VKEY_PAGEUP;
    case VK_NEXT:
        return VKEY_PAGEDOWN;
    default:
        return VKEY_NONE;
    }
}

// GET_X_LPARAM sign-extends, so a captured drag left of or above the client area yields negative
// coordinates rather than huge ones.
CPoint position(LPARAM lParam)
{
    return {static_cast<CCoord>(GET_X_LPARAM(lParam)), static_cast<CCoord>(GET_Y_LPARAM(lParam))};
}

} // namespace

Win32Frame::Win32Frame(CFrame& frame)
    : frame(frame)
{
}

std::unique_ptr<Win32Frame> Win32Frame::create(CFrame& frame, HWND parent, std::string* error)
{
    // Stores the message only when the caller asked for one; the returned nullptr converts to an
    // empty unique_ptr.
    auto fail = [&](const char* message)
    {
        if (error) *error = message;
        return nullptr;
    };
    if (!parent || !IsWindow(parent)) return fail("the host's window is no window");
    HINSTANCE instance = moduleInstance();
    // CS_DBLCLKS is required for the DBLCLK messages that handle turns into kDoubleClick.
    if (!classRegistered)
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &Win32Frame::windowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = kClassName;
        if (!RegisterClassExW(&windowClass)) return fail("cannot register the window class");
        classRegistered = true;
    }
    // made.get() travels as lpParam so windowProc can link the HWND to this object at WM_NCCREATE,
    // before CreateWindowExW returns.
    std::unique_ptr<Win32Frame> made(new Win32Frame(frame));
    // Rounds up and keeps at least one pixel: a width of 300.4 becomes 301, and 0 becomes 1.
    const int width = std::max(1, static_cast<int>(std::ceil(frame.getWidth())));
    const int height = std::max(1, static_cast<int>(std::ceil(frame.getHeight())));
    made->window = CreateWindowExW(0, kClassName, L"Vantle",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                   width, height, parent, nullptr, instance, made.get());
    if (!made->window) return fail("cannot create the editor's window");
    // Counted only after creation succeeded, balancing the decrement in WM_NCDESTROY.
    ++openWindows;
    // The backing must exist before the first WM_PAINT, which draws nothing without it.
    made->makeBacking();
    frame.setPlatformFrame(made.get());
    // Marks the whole frame dirty so the first paint renders every view.
    frame.invalid();
    SetTimer(made->window, kTimerId, kTimerMs, nullptr);
    return made;
}

// Unhooks only while still the frame's platform frame; DestroyWindow runs WM_NCDESTROY
// synchronously, and if the host destroyed the window first, window is already null.
Win32Frame::~Win32Frame()
{
    if (frame.getPlatformFrame() == this) frame.setPlatformFrame(nullptr);
    if (window)
    {
        if (GetCapture() == window) ReleaseCapture();
        DestroyWindow(window);
    }
}

// Returns true when nothing is registered. A failed UnregisterClassW leaves classRegistered true,
// so a later call can try again.
bool Win32Frame::unregisterWindowClass()
{
    if (!classRegistered) return true;
    if (openWindows > 0) return false;
    classRegistered = !UnregisterClassW(kClassName, moduleInstance());
    return !classRegistered;
}

// A fresh backing at scale 1 with none of the old pixels; the callers then invalidate the whole
// frame.
void Win32Frame::makeBacking()
{
    const int width = std::max(1, static_cast<int>(std::ceil(frame.getWidth())));
    const int height = std::max(1, static_cast<int>(std::ceil(frame.getHeight())));
    backing = std::make_unique<D2DOffscreen>(width, height, 1.);
}

void Win32Frame::invalidRect(const CRect& pixels)
{
    if (!window) return;
    // Rounds outward so partly covered pixels repaint: left 10.6 gives 10, right 20.2 gives 21.
    RECT area{static_cast<LONG>(std::floor(pixels.left)), static_cast<LONG>(std::floor(pixels.top)),
              static_cast<LONG>(std::ceil(pixels.right)),
              static_cast<LONG>(std::ceil(pixels.bottom))};
    InvalidateRect(window, &area, FALSE);
}

void Win32Frame::setSize(const CRect& pixels)
{
    if (!window) return;
    SetWindowPos(window, nullptr, 0, 0, std::max(1, static_cast<int>(std::ceil(pixels.getWidth()))),
                 std::max(1, static_cast<int>(std::ceil(pixels.getHeight()))),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The window keeps its position; the new backing is blank, so both the frame and the whole
    // window are invalidated.
    makeBacking();
    frame.invalid();
    InvalidateRect(window, nullptr, FALSE);
}

void Win32Frame::onTimer()
{
    // Timers fire first, so the views they change are already dirty when the rectangle is
    // collected in the same tick.
    getPlatformFactory().getTimerQueue().advanceTo(clockMs());
    if (frame.hasDirtyRegion()) invalidRect(frame.getDirtyRect());
}

void Win32Frame::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // BeginPaint must always be matched by EndPaint, even when nothing can be drawn.
    if (!dc || !backing)
    {
        if (dc) EndPaint(window, &ps);
        return;
    }
    // The dirty views first, then the exposed part is copied as it stands.
    frame.render(backing->getDrawContext());
    const int width = backing->getPixelWidth();
    const int height = backing->getPixelHeight();
    // Clamps to the backing: a 0..500 update region over a 400-pixel backing copies 0..400. Each
    // far edge is clamped to at least its near edge, so the extent is never negative.
    const int left = std::clamp(static_cast<int>(ps.rcPaint.left), 0, width);
    const int top = std::clamp(static_cast<int>(ps.rcPaint.top), 0, height);
    const int right = std::clamp(static_cast<int>(ps.rcPaint.right), left, width);
    const int bottom = std::clamp(static_cast<int>(ps.rcPaint.bottom), top, height);
    if (right > left && bottom > top)
    {
        // One 32-bit pixel per element, row after row, filled by readPixels.
        std::vector<uint32_t> rows(static_cast<size_t>(right - left) * (bottom - top));
        backing->readPixels(left, top, right - left, bottom - top, rows.data());
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = right - left;
        // A negative height makes the DIB top-down, so the first row in rows lands at the top of
        // the area.
        info.bmiHeader.biHeight = -(bottom - top);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The source starts at 0,0 of rows, and all bottom - top scan lines are copied.
        SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left),
                          static_cast<DWORD>(bottom - top), 0, 0, 0,
                          static_cast<UINT>(bottom - top), rows.data(), &info, DIB_RGB_COLORS);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK Win32Frame::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Frame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages before WM_NCCREATE find no user data. During CreateWindowExW, window is not
    // assigned yet, so creation messages also go to DefWindowProc; after WM_NCDESTROY the user
    // data is 0.
    if (!self || self->window != window) return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT Win32Frame::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        // Claiming the erase avoids a background fill, since paint covers the area from the
        // backing.
        return 1;
    case WM_TIMER:
        if (wParam == kTimerId) onTimer();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    {
        // Focus brings key messages here; capture keeps moves and the release coming when the
        // pointer leaves the window.
        SetFocus(window);
        SetCapture(window);
        int32_t state = buttons(wParam);
        if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
            message == WM_MBUTTONDBLCLK)
            state |= kDoubleClick;
        frame.platformOnMouseDown(position(lParam), CButtonState(state));
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    {
        // The button that went up is no longer in wParam; the views want to know which.
        int32_t state = buttons(wParam);
        // Example: right button up while left is still held; wParam has MK_LBUTTON, and kRButton
        // is added, so the state carries both.
        state |= message == WM_LBUTTONUP ? kLButton : message == WM_RBUTTONUP ? kRButton : kMButton;
        frame.platformOnMouseUp(position(lParam), CButtonState(state));
        // Capture ends only once no button is down, so releasing one of two held buttons keeps the
        // drag.
        if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == window)
            ReleaseCapture();
        return 0;
    }
    case WM_MOUSEMOVE:
        // TrackMouseEvent is one-shot: WM_MOUSELEAVE comes once, after which tracking must be
        // requested again, and the flag avoids asking on every move.
        if (!tracking)
        {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
            tracking = TrackMouseEvent(&track);
        }
        frame.platformOnMouseMoved(position(lParam), CButtonState(buttons(wParam)));
        return 0;
    case WM_MOUSELEAVE:
        tracking = false;
        frame.platformOnMouseExited();
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    {
        // Wheel messages carry screen coordinates, unlike the other mouse messages.
        POINT where{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &where);
        // One notch of 120 gives 1.0 and -240 gives -2.0; high-resolution wheels give fractions.
        const float distance =
            static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / static_cast<float>(WHEEL_DELTA);
        const bool handled = frame.platformOnMouseWheel(
            CPoint(where.x, where.y),
            message == WM_MOUSEWHEEL ? CMouseWheelAxis::Vertical : CMouseWheelAxis::Horizontal,
            distance, CButtonState(buttons(GET_KEYSTATE_WPARAM(wParam))));
        // Unhandled wheel input goes to DefWindowProc, which passes it on to the parent window.
        return handled ? 0 : DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_KEYDOWN:
    {
        // Keys that make characters arrive again as WM_CHAR through the host's loop.
        VstKeyCode code;
        code.virt = virtualKey(wParam);
        code.modifier = keyModifiers();
        if (code.virt != VKEY_NONE && frame.platformOnKeyDown(code)) return 0;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_CHAR:
    {
        // Control characters came as virtual keys; surrogate halves are dropped.
        if (wParam < 0x20 || wParam == 0x7f || (wParam >= 0xd800 && wParam <= 0xdfff)) return 0;
        VstKeyCode code;
        code.character = static_cast<int32_t>(wParam);
        // Space comes both as a character and as VKEY_SPACE.
        code.virt = wParam == L' ' ? VKEY_SPACE : VKEY_NONE;
        code.modifier = keyModifiers();
        if (frame.platformOnKeyDown(code)) return 0;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the release of a press in progress goes there.
        if (reinterpret_cast<HWND>(lParam) != window) frame.platformOnMouseCancel();
        return 0;
    case WM_NCDESTROY:
        // Whether we or the host (closing its window first) destroyed it, it is gone.
        KillTimer(window, kTimerId);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window = nullptr;
        --openWindows;
        return 0;
    case WM_GETDLGCODE:
        // Keeps Tab, Return and the arrows from being taken for dialog navigation by the host.
        return DLGC_WANTALLKEYS;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace VSTGUI
