#pragma once

// The host's top-level X11 window that a plug-in view embeds its own into, on a connection
// of its own; also what a host or a test asks the server about windows: children, size,
// existence, and the pixels on screen. [ui]

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantle::EditorHost
{

struct WindowSize
{
    int width = 0;
    int height = 0;
};

// Pixels as 0xRRGGBB, row by row.
struct PixelBlock
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

class HostWindow
{
public:
    // A mapped window of that size on the display DISPLAY names; null with a message in error.
    static std::unique_ptr<HostWindow> create(int width, int height, std::string& error);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    uint32_t id() const { return window; }
    // The window as IPlugView::attached takes it for kPlatformTypeX11EmbedWindowID.
    void* viewParent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
    xcb_connection_t* getConnection() const { return connection; }
    void resize(int width, int height);

    std::vector<uint32_t> children(uint32_t of) const;
    std::vector<uint32_t> children() const { return children(window); }
    bool exists(uint32_t someWindow) const;
    std::optional<WindowSize> size(uint32_t someWindow) const;
    // Whether the window and all its ancestors are mapped.
    bool isViewable(uint32_t someWindow) const;
    // The colour shown at x, y of the window as 0xRRGGBB.
    std::optional<uint32_t> pixel(int x, int y) const;
    // The pixels shown in that area of the window, children included.
    std::optional<PixelBlock> pixels(int x, int y, int width, int height) const;
    // The window's pixels as the server shows them, children included, written as a PNG.
    bool saveScreenshot(const std::string& path, std::string& error) const;
    // Waits until the server has handled every request sent so far.
    void sync() const;

private:
    HostWindow() = default;

    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
};

} // namespace Vantle::EditorHost
