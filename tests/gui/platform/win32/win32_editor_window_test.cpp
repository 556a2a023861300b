// The editor in a child window of a host's HWND under a real window system: mouse messages
// reach the controls and become the host's edits, the window paints the frame, and attaching
// and removing leaves no window behind.

#include "gui/lib/controls/knob.h"
#include "gui/lib/frame.h"
#include "gui/platform/win32/win32_frame.h"
#include "gui/plugin-bindings/vst3_editor.h"
#include "gui/uidescription/iuidescription.h"
#include "gui/uidescription/ui_attributes.h"
#include "tests/gui/plugin-bindings/code_built_description.h"
#include "tests/gui/plugin-bindings/editor_test_controller.h"
#include "tests/support/win32_messages.h"
#include "tools/vsthost/resizing_plug_frame.h"

#include "base/source/updatehandler.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantle::Test
{
namespace
{

using namespace VSTGUI;
using Steinberg::IPtr;
using Steinberg::owned;

// Read back from the window's pixels in two tests and compared as RGB of these same components, so
// the alpha plays no part in the check.
constexpr CColor kPlate{0x30, 0x60, 0x90, 0xff};

// One knob on a coloured plate, bound to the range parameter.
class KnobDescription : public CodeBuiltDescription
{
public:
    // Builds a tree only for the name "Editor", which the fixture passes to VST3Editor; null or
    // any other name gives nullptr. The 200x150 root and the knob spanning 20..120 on both axes
    // fix the numbers the tests check: a 200x150 client area, a centre at (70,70), and plate
    // showing at (160,130).
    CView* createView(UTF8StringPtr name, IController* controller) const override
    {
        if (!name || std::string_view(name) != "Editor") return nullptr;
        const UIAttributes attributes;
        auto* root = new CViewContainer(CRect(0., 0., 200., 150.));
        root->setBackgroundColor(kPlate);
        auto* knob = new CKnob(CRect(20., 20., 120., 120.));
        // The listener comes from the controller, and tag kRange is parameter 1, which is why the
        // handler's log reads "begin 1" and "end 1".
        knob->setListener(controller->getControlListener(nullptr));
        knob->setTag(kRange);
        // Each view goes through the controller's verifyView with empty attributes before it is
        // added or returned.
        root->addView(controller->verifyView(knob, attributes, this));
        return controller->verifyView(root, attributes, this);
    }
};

// Each test gets its own visible host window and a fresh, unattached editor bound to the shared
// controller and recording handler.
class Win32EditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes sure the SDK's update handler singleton exists before the controller and editor
        // are used.
        Steinberg::UpdateHandler::instance();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VantleTestHost";
        // The result is ignored: in later tests the class already exists, registration fails, and
        // CreateWindowExW still finds the class by name.
        RegisterClassExW(&windowClass);
        host = CreateWindowExW(0, L"VantleTestHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                               0, 800, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
        controller->setComponentHandler(&handler);
        // Vertical drags: up raises the value.
        controller->setKnobMode(Steinberg::Vst::kLinearMode);
        // The name "Editor" must match the check in KnobDescription::createView, or no view tree
        // is built.
        editor =
            owned(new VST3Editor(std::make_shared<KnobDescription>(), controller.get(), "Editor"));
    }
    void TearDown() override
    {
        // A frame is present only while attached, so tests that already removed the editor are not
        // removed twice.
        if (editor && editor->getFrame()) editor->removed();
        editor = nullptr;
        controller->setComponentHandler(nullptr);
        // Puts the knob mode back to circular, undoing the linear mode set in SetUp.
        controller->setKnobMode(Steinberg::Vst::kCircularMode);
        if (host) DestroyWindow(host);
        // Drains the messages the destroyed windows left queued, so they do not reach the next
        // test.
        pumpMessages();
    }

    // Reads the editor's window anew on each call; it is only meaningful between attached and
    // removed.
    HWND child() const { return static_cast<HWND>(editor->getPlatformWindow()); }

    RecordingHandler handler;
    IPtr<TestController> controller = owned(new TestController);
    IPtr<VST3Editor> editor;
    HWND host = nullptr;
};

TEST_F(Win32EditorWindow, OffersHwndAndOpensAChildOfTheFramesSize)
{
    // The Win32 frame offers HWND embedding only, so an X11 window id is refused.
    EXPECT_EQ(editor->isPlatformTypeSupported(Steinberg::kPlatformTypeHWND),
              Steinberg::kResultTrue);
    EXPECT_EQ(editor->isPlatformTypeSupported(Steinberg::kPlatformTypeX11EmbedWindowID),
              Steinberg::kResultFalse);
    ASSERT_EQ(editor->attached(host, Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
    ASSERT_TRUE(IsWindow(child()));
    EXPECT_EQ(GetParent(child()), host);
    RECT area;
    GetClientRect(child(), &area);
    EXPECT_EQ(area.right - area.left, 200);
    EXPECT_EQ(area.bottom - area.top, 150);

    // The frame shows in the window: the plate's colour beside the knob.
    pumpMessages();
    // Paints synchronously before the read. (160,130) lies right of and below the knob's 20..120
    // square, so only the plate colours it.
    UpdateWindow(child());
    HDC dc = GetDC(child());
    const COLORREF pixel = GetPixel(dc, 160, 130);
    ReleaseDC(child(), dc);
    EXPECT_EQ(pixel, RGB(kPlate.red, kPlate.green, kPlate.blue));
}

TEST_F(Win32EditorWindow, KnobDragWithTheMouseReachesTheHostAsOneEdit)
{
    ASSERT_EQ(editor->attached(host, Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
    const double before = controller->getParamNormalized(kRange);
    handler.log.clear();
    // A move to the knob's centre, (70,70), comes before the press; the knob spans 20..120.
    SendMessageW(child(), WM_MOUSEMOVE, 0, MAKELPARAM(70, 70));
    SendMessageW(child(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 70));
    EXPECT_EQ(GetCapture(), child()) << "the drag keeps the mouse";
    // Ten moves from y=66 to y=30 in steps of 4, 40 pixels up in all while the button is held.
    for (int y = 66; y >= 30; y -= 4)
        SendMessageW(child(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, y));
    SendMessageW(child(), WM_LBUTTONUP, 0, MAKELPARAM(70, 30));
    EXPECT_NE(GetCapture(), child());
    // At least "begin 1", one "perform 1 …" and "end 1".
    ASSERT_GE(handler.log.size(), 3u);
    EXPECT_EQ(handler.log.front(), "begin 1");
    EXPECT_EQ(handler.log.back(), "end 1");
    EXPECT_GT(handler.lastValue, before) << "dragging up raises the value";
    // The controller's own value matches the last value the host was sent.
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(kRange), handler.lastValue);
}

// A drag that loses the mouse, to another window or with the editor's removal, still ends its
// edit.
TEST_F(Win32EditorWindow, KnobDragThatLosesTheMouseStillEndsItsEdit)
{
    // Two ways to lose the mouse mid-drag, both run through the same loop body.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"another_window_takes_the_mouse", [this] { SetCapture(host); }},
        {"editor_removed", [this] { editor->removed(); }},
    };
    for (const auto& [name, loseTheMouse] : cases)
    {
        SCOPED_TRACE(name);
        // Attached afresh in each case, because the end of each iteration removes the editor.
        ASSERT_EQ(editor->attached(host, Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
        handler.log.clear();
        SendMessageW(child(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 70));
        SendMessageW(child(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 50));
        ASSERT_FALSE(handler.log.empty());
        EXPECT_EQ(handler.log.front(), "begin 1");
        loseTheMouse();
        EXPECT_EQ(handler.log.back(), "end 1");
        // Exactly one end, however the drag was cut short.
        EXPECT_EQ(std::count(handler.log.begin(), handler.log.end(), "end 1"), 1);
        // In the first case the host window holds the capture, so it is released before the next
        // case.
        ReleaseCapture();
        // The "editor_removed" case has already removed it; the guard skips a second removal.
        if (editor->getFrame()) editor->removed();
    }
}

TEST_F(Win32EditorWindow, ZoomResizesTheWindowAndItsPicture)
{
    ASSERT_EQ(editor->attached(host, Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
    // Zoom 2 doubles the 200x150 frame, so the child becomes 400x300.
    ASSERT_TRUE(editor->setZoomFactor(2.));
    RECT area;
    GetClientRect(child(), &area);
    EXPECT_EQ(area.right - area.left, 400);
    EXPECT_EQ(area.bottom - area.top, 300);
    pumpMessages();
    UpdateWindow(child());
    HDC dc = GetDC(child());
    // (390,290) is near the far corner of 400x300 and beyond the unzoomed 200x150, so the plate
    // shows there only if the picture was scaled.
    const COLORREF pixel = GetPixel(dc, 390, 290);
    ReleaseDC(child(), dc);
    EXPECT_EQ(pixel, RGB(kPlate.red, kPlate.green, kPlate.blue))
        << "the plate fills the zoomed window";
}

TEST_F(Win32EditorWindow, ZoomResizesTheWindowOnlyOnceTheHostGrantsTheSize)
{
    using Policy = VstHost::ResizingPlugFrame::Policy;
    // The callback resizes the host window to each size the host grants; with kCompareWithGetSize
    // the frame checks the view's reported size when it is asked.
    auto plugFrame = owned(new VstHost::ResizingPlugFrame(
        [this](Steinberg::int32 width, Steinberg::int32 height)
        { SetWindowPos(host, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER); },
        Policy::kCompareWithGetSize));
    // Set before attach, so the request made by attaching reaches this frame.
    editor->setFrame(plugFrame);
    ASSERT_EQ(editor->attached(host, Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
    auto childWidth = [this]
    {
        RECT area;
        GetClientRect(child(), &area);
        return area.right - area.left;
    };
    // The description names no template size: attaching told the host the built frame's.
    ASSERT_EQ(plugFrame->resizeRequests().size(), 1u);
    EXPECT_EQ(plugFrame->resizeRequests()[0].getWidth(), 200);
    ASSERT_TRUE(editor->setZoomFactor(2.));
    ASSERT_EQ(plugFrame->resizeRequests().size(), 2u);
    EXPECT_EQ(plugFrame->resizeRequests()[1].getWidth(), 400);
    // While asking for 400 the editor still reported the 200 in force.
    EXPECT_EQ(plugFrame->sizesWhenAsked()[1].getWidth(), 200);
    EXPECT_EQ(childWidth(), 400);

    // With kRefuse, setZoomFactor fails, and both the zoom and the window stay at 2 and 400.
    plugFrame->setPolicy(Policy::kRefuse);
    EXPECT_FALSE(editor->setZoomFactor(1.));
    EXPECT_EQ(editor->getZoomFactor(), 2.);
    EXPECT_EQ(childWidth(), 400);
    // Removed and unhooked here, because TearDown's guard only removes an editor that still has a
    // frame.
    editor->removed();
    editor->setFrame(nullptr);
}

TEST_F(Win32EditorWindow, HostClosingItsWindowFirstLeavesTheViewRemovable)
{
    ASSERT_EQ(editor->attached(host, Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
    HWND window = child();
    // Destroying the parent destroys the editor's child window with it.
    DestroyWindow(host);
    host = nullptr;
    EXPECT_FALSE(IsWindow(window));
    // A frame change after the window went must not reach for it.
    editor->getFrame()->invalid();
    // The editor's own removal still succeeds after its window is gone.
    EXPECT_EQ(editor->removed(), Steinberg::kResultTrue);
    // Unregistering succeeds only once no window of the class remains.
    EXPECT_TRUE(Win32Frame::unregisterWindowClass());
}

// Records the keys that reach it as the focus view.
class KeyRecorder : public CView
{
public:
    using CView::CView;
    // Returning 1 reports the key as handled; each key is kept in arrival order.
    int32_t onKeyDown(VstKeyCode& keyCode) override
    {
        keys.push_back(keyCode);
        return 1;
    }
    std::vector<VstKeyCode> keys;
};

TEST_F(Win32EditorWindow, KeysReachTheFocusViewAsVirtualKeysOrCharacters)
{
    ASSERT_EQ(editor->attached(host, Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
    // Placed at 150..190 by 10..40, clear of the knob.
    auto* recorder = new KeyRecorder(CRect(150., 10., 190., 40.));
    editor->getFrame()->addView(recorder);
    editor->getFrame()->setFocusView(recorder);
    // WM_KEYDOWN arrives as a virtual key, WM_CHAR as a character; 0x00e9 checks that a character
    // beyond ASCII is passed through.
    SendMessageW(child(), WM_KEYDOWN, VK_LEFT, 0);
    SendMessageW(child(), WM_CHAR, L'q', 0);
    SendMessageW(child(), WM_CHAR, 0x00e9, 0);
    ASSERT_EQ(recorder->keys.size(), 3u);
    EXPECT_EQ(recorder->keys[0].virt, VKEY_LEFT);
    EXPECT_EQ(recorder->keys[1].character, 'q');
    EXPECT_EQ(recorder->keys[2].character, 0x00e9);
}

TEST_F(Win32EditorWindow, AttachAndRemoveCyclesLeaveNoWindowAndNoGdiObject)
{
    // Counted before any cycle, so the comparison after five attach and remove cycles shows
    // whether GDI objects were left behind.
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int cycle = 0; cycle < 5; ++cycle)
    {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(editor->attached(host, Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
        HWND window = child();
        pumpMessages();
        EXPECT_EQ(childWindows(host), 1);
        // The class cannot be unregistered while a window of it exists.
        EXPECT_FALSE(Win32Frame::unregisterWindowClass()) << "the class stays while in use";
        ASSERT_EQ(editor->removed(), Steinberg::kResultTrue);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(childWindows(host), 0);
    }
    pumpMessages();
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
    EXPECT_TRUE(Win32Frame::unregisterWindowClass());
    // A later editor registers the class again.
    ASSERT_EQ(editor->attached(host, Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
    EXPECT_TRUE(IsWindow(child()));
}

} // namespace
} // namespace Vantle::Test
