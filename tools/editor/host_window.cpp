/*
 * Opens a plain X11 window over XCB for the editor host and reads back window state: existence,
 * size, children, mapping and pixels, plus a PNG screenshot through cairo. Each query is a round
 * trip that gives empty, nullopt or false when the server sends no reply, as for a destroyed
 * window. sync waits until the server has handled everything sent so far, so create and resize
 * return only after their requests were processed.
 */
#include "tools/editor/host_window.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>

namespace Vantle::EditorHost
{

std::unique_ptr<HostWindow> HostWindow::create(int width, int height, std::string& error)
{
    std::unique_ptr<HostWindow> host(new HostWindow);
    int screenNumber = 0;
    // A null display name makes xcb use DISPLAY, and screenNumber receives the screen it names.
    host->connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even on failure, so the error is checked on it
    // rather than on null.
    if (xcb_connection_has_error(host->connection))
    {
        const char* display = std::getenv("DISPLAY");
        error = std::string("cannot connect to the X display ") + (display ? display : "(unset)");
        return nullptr;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(host->connection));
    // Steps the roots iterator to the chosen screen, stopping early if the list runs out.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    host->window = xcb_generate_id(host->connection);
    // The back pixel paints uncovered parts of the window black.
    const uint32_t values[] = {screen->black_pixel};
    xcb_create_window(host->connection, XCB_COPY_FROM_PARENT, host->window, screen->root, 0, 0,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    xcb_map_window(host->connection, host->window);
    host->sync();
    return host;
}

HostWindow::~HostWindow()
{
    // A failed create leaves a connection but no window, so each is released only if set.
    if (window) xcb_destroy_window(connection, window);
    if (connection)
    {
        xcb_flush(connection);
        xcb_disconnect(connection);
    }
}

void HostWindow::sync() const
{
    // Any round trip would do: the reply can only arrive after the server has processed every
    // earlier request.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void HostWindow::resize(int width, int height)
{
    const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    sync();
}

std::vector<uint32_t> HostWindow::children(uint32_t of) const
{
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, of), nullptr);
    if (!tree) return {};
    const xcb_window_t* first = xcb_query_tree_children(tree);
    // The ids are copied out before the reply is freed.
    std::vector<uint32_t> result(first, first + xcb_query_tree_children_length(tree));
    free(tree);
    return result;
}

bool HostWindow::exists(uint32_t someWindow) const
{
    return size(someWindow).has_value();
}

std::optional<WindowSize> HostWindow::size(uint32_t someWindow) const
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, someWindow), nullptr);
    // No reply, as for a window that does not exist, gives nullopt, which exists relies on.
    if (!geometry) return std::nullopt;
    const WindowSize result{geometry->width, geometry->height};
    free(geometry);
    return result;
}

bool HostWindow::isViewable(uint32_t someWindow) const
{
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, someWindow), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

std::optional<uint32_t> HostWindow::pixel(int x, int y) const
{
    const auto block = pixels(x, y, 1, 1);
    if (!block) return std::nullopt;
    return block->pixels[0];
}

std::optional<PixelBlock> HostWindow::pixels(int x, int y, int width, int height) const
{
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), ~0u),
        nullptr);
    // The block stays empty unless the image has depth 24 and holds four bytes for every requested
    // pixel.
    std::optional<PixelBlock> block;
    // 24-bit depth comes as 32 bits per pixel, blue first.
    if (image && image->depth == 24 && xcb_get_image_data_length(image) >= width * height * 4)
    {
        block = PixelBlock{width, height, {}};
        const uint8_t* bgrx = xcb_get_image_data(image);
        block->pixels.resize(static_cast<size_t>(width * height));
        for (uint32_t& colour : block->pixels)
        {
            // Reorders each blue, green, red, padding quad into 0x00RRGGBB; e.g. bytes 10 20 30 00
            // give 0x302010.
            colour = (uint32_t(bgrx[2]) << 16) | (uint32_t(bgrx[1]) << 8) | bgrx[0];
            bgrx += 4;
        }
    }
    free(image);
    return block;
}

bool HostWindow::saveScreenshot(const std::string& path, std::string& error) const
{
    const auto extent = size(window);
    if (!extent)
    {
        error = "the host window is gone";
        return false;
    }
    const auto block = pixels(0, 0, extent->width, extent->height);
    if (!block)
    {
        error = "the window's pixels cannot be read as 24-bit colour";
        return false;
    }
    // cairo's RGB24 is 0xXXRRGGBB per pixel, as the block holds them.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, extent->width, extent->height);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are copied one at a time because cairo's stride may exceed the width times four.
    for (int y = 0; y < extent->height; ++y)
        std::memcpy(target + y * stride, block->pixels.data() + y * extent->width,
                    static_cast<size_t>(extent->width) * 4);
    // Tells cairo its pixel data was written directly, before it encodes the image.
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) error = "cannot write " + path;
    return written;
}

} // namespace Vantle::EditorHost
