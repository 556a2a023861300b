/*
 * Renders into an in-memory ARGB32 cairo image surface of at least 1 by 1 pixel through one
 * CairoDrawContext. The result can be read back as single pixels, as a bitmap that shares the
 * surface, or as PNG bytes or a PNG file. Every raw read flushes the surface first, so that
 * pending cairo drawing reaches pixel memory.
 */
#include "gui/platform/cairo/cairo_offscreen.h"

#include "gui/platform/cairo/cairo_bitmap.h"

#include <algorithm>
#include <cstring>

namespace VSTGUI
{
namespace
{

// PNG stream callback: closure is the output vector, each chunk is appended, and success is always
// reported so cairo keeps writing.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// The members are initialised in declaration order, so the surface is built from the clamped
// this->width and this->height rather than the parameters; for example, a 0 by 5 request gives a 1
// by 5 surface.
CairoOffscreen::CairoOffscreen(int width, int height, double scaleFactor)
    : width(std::max(width, 1))
    , height(std::max(height, 1))
    , surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, this->width, this->height))
    , context(std::make_unique<CairoDrawContext>(surface, CRect(0., 0., this->width, this->height),
                                                 scaleFactor))
{
}

CairoOffscreen::~CairoOffscreen()
{
    // The context is released before the surface it draws into is destroyed.
    context.reset();
    cairo_surface_destroy(surface);
}

CColor CairoOffscreen::getPixel(int x, int y)
{
    // Coordinates outside the surface read as transparent instead of touching memory past the
    // buffer.
    if (x < 0 || y < 0 || x >= width || y >= height) return kTransparentCColor;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint32_t argb;
    // Rows are stride bytes apart and each ARGB32 pixel is one native 32-bit word, so shifting the
    // loaded word finds the channels on any byte order.
    std::memcpy(&argb, data + y * stride + x * 4, sizeof argb);
    const auto a = static_cast<uint8_t>(argb >> 24);
    // Zero alpha returns early, which keeps the division below from dividing by zero. With alpha
    // 128 and a stored red of 64, the straight red is (64*255+64)/128 = 128.
    if (a == 0) return kTransparentCColor;
    // Stored premultiplied; hand back straight colour.
    auto straight = [a](uint32_t c)
    { return static_cast<uint8_t>(((c & 0xff) * 255 + a / 2) / a); };
    return {straight(argb >> 16), straight(argb >> 8), straight(argb), a};
}

void CairoOffscreen::clear()
{
    // A separate cairo_t with the CLEAR operator sets every pixel to transparent without changing
    // the draw context's state.
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
}

SharedPointer<IPlatformBitmap> CairoOffscreen::getBitmap(double scaleFactor)
{
    // The bitmap gets its own cairo reference to the same surface, not a copy of the pixels.
    auto bitmap = makeOwned<CairoBitmap>(cairo_surface_reference(surface));
    bitmap->setScaleFactor(scaleFactor);
    return bitmap;
}

std::vector<uint8_t> CairoOffscreen::encodePng()
{
    std::vector<uint8_t> bytes;
    cairo_surface_flush(surface);
    // On a write failure the partly written bytes are dropped, so the caller gets an empty vector.
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        bytes.clear();
    return bytes;
}

bool CairoOffscreen::writePng(const std::string& path)
{
    cairo_surface_flush(surface);
    // Returns false on any cairo error, including a path that cannot be written.
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace VSTGUI
