// The module's own editor, opened in a host's window as a Windows host opens it: the window
// shows what the editor renders offscreen. Both draw through the same Direct2D code into a
// WIC bitmap; the window copies its bitmap to the screen.

#include "tests/editor/product_editor.h"
#include "tests/gui/image_difference.h"
#include "tests/plugin/bundle_host.h"
#include "tests/support/win32_host_window.h"
#include "tests/support/win32_messages.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <iostream>

using namespace Steinberg;

namespace Vantle::Test
{
namespace
{

// Measured alike to the last pixel and level. The slack allows rounding where a repaint
// meets earlier paints, and stays far below a view missing or out of date (a missing knob
// alone changes over 2 % of a frame's pixels).
constexpr int kChannelTolerance = 2;
constexpr double kMaxDifferingFraction = 0.001;

// What the window system shows in the window's client area.
PixelImage clientPixels(HWND window)
{
    RECT area{};
    GetClientRect(window, &area);
    PixelImage image{area.right, area.bottom, {}};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(window);
    HDC copy = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap)
    {
        HGDIOBJ previous = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, image.width, image.height, screen, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* bgrx = static_cast<const uint8_t*>(bits);
        for (int i = 0; i < image.width * image.height; ++i, bgrx += 4)
            image.pixels.emplace_back(bgrx[2], bgrx[1], bgrx[0], 0xff);
        SelectObject(copy, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(copy);
    ReleaseDC(window, screen);
    return image;
}

TEST(ModuleEditorWindow, ShowsTheEditorsOffscreenRender)
{
    PixelImage offscreen;
    {
        const ProductEditor editor(1., 0);
        ASSERT_NE(editor.frame(), nullptr);
        offscreen = pixelsOf(*editor.render());
    }

    const ConfigHome home;
    LoadedBundle module;
    ASSERT_TRUE(module.load()) << loadError();
    ASSERT_TRUE(module.enter());
    const Win32HostWindow host(1000, 700);
    ASSERT_NE(host.window, nullptr);
    PixelImage shown;
    {
        const BundleEditor editor(module);
        const IPtr<IPlugView>& view = editor.view;
        ASSERT_TRUE(view);
        ASSERT_EQ(view->attached(host.window, kPlatformTypeHWND), kResultTrue);
        pumpMessages();
        UpdateWindow(host.firstChild());
        shown = clientPixels(host.firstChild());
        EXPECT_EQ(view->removed(), kResultTrue);
    }

    const ImageDifference difference = compareImages(shown, offscreen, {}, kChannelTolerance);
    std::cout << "the window differs from the offscreen render in "
              << difference.differingFraction * 100. << " % of " << difference.comparedPixels
              << " pixels\n";
    EXPECT_LT(difference.differingFraction, kMaxDifferingFraction);
}

} // namespace
} // namespace Vantle::Test
