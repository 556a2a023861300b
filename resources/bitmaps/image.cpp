/*
 * Reads an ARGB32 cairo surface row by row into an Image, undoing premultiplied alpha per pixel.
 */
#include "resources/bitmaps/image.h"

namespace Vantle::Bitmaps
{

Image imageFromSurface(cairo_surface_t* surface)
{
    // Flushing puts pending drawing into the surface's memory before it is read.
    cairo_surface_flush(surface);
    Image image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y)
    {
        // Rows lie stride bytes apart, which can exceed width * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x)
        {
            // ARGB32 stores each pixel as one native 32-bit word, so alpha is always in the top
            // byte.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // cairo keeps colours premultiplied by alpha; PNG wants them straight.
            auto straight = [a](uint32_t c)
            { return static_cast<uint8_t>(a == 0 ? 0 : (c * 255 + a / 2) / a); };
            // The division rounds: alpha 128 with a stored value of 64 gives (16320+64)/128 = 128.
            // Alpha 0 yields 0 instead of dividing by zero.
            image.pixels[static_cast<size_t>(y) * image.width + x] =
                Rgba{straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF),
                     static_cast<uint8_t>(a)};
        }
    }
    return image;
}

} // namespace Vantle::Bitmaps
