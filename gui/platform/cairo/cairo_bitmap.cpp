/*
 * Wraps a decoded Cairo image surface as a platform bitmap and keeps a single resampled copy for
 * the last zoom asked for. PNG bytes from memory are decoded through a small reader that hands
 * Cairo consecutive chunks and fails when the data runs out.
 */
#include "gui/platform/cairo/cairo_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VSTGUI
{
namespace
{

struct ByteReader
{
    const unsigned char* data;
    size_t size;
    size_t position;
};

// Cairo reads PNG bytes in chunks through this callback. Checking the remaining size, rather than
// position plus length, cannot overflow, because position never goes past size.
cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->size - reader->position < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

CairoBitmap::CairoBitmap(cairo_surface_t* surface)
    : surface(surface)
{
}

CairoBitmap::~CairoBitmap()
{
    // Both the original surface and any scaled copy are owned by this object.
    if (scaled) cairo_surface_destroy(scaled);
    cairo_surface_destroy(surface);
}

cairo_surface_t* CairoBitmap::getScaledSurface(double sx, double sy) const
{
    // Only one scale is cached, so drawing the same bitmap at two zooms in turn resamples it every
    // time.
    if (scaled && scaledX == sx && scaledY == sy) return scaled;
    if (scaled) cairo_surface_destroy(scaled);
    // The size is rounded up and kept at least 1. A 100x40 image at 1.5 gives 150x60.
    const int width =
        std::max(1, static_cast<int>(std::ceil(cairo_image_surface_get_width(surface) * sx)));
    const int height =
        std::max(1, static_cast<int>(std::ceil(cairo_image_surface_get_height(surface) * sy)));
    scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(scaled);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, surface, 0., 0.);
    // Pad keeps the edges from fading into transparency when enlarged.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // SOURCE replaces the pixels of the new surface instead of blending, so the copy keeps the
    // image's exact alpha.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    scaledX = sx;
    scaledY = sy;
    return scaled;
}

std::unique_ptr<CairoBitmap> CairoBitmap::fromPng(const void* data, size_t size)
{
    // Null or empty input returns null before Cairo is called.
    if (!data || size == 0) return nullptr;
    ByteReader reader{static_cast<const unsigned char*>(data), size, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        // Cairo returns an error surface rather than null, and that surface must still be
        // destroyed.
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_unique<CairoBitmap>(surface);
}

CPoint CairoBitmap::getSize() const
{
    // These are the surface's pixel dimensions, not divided by the scale factor.
    return {static_cast<CCoord>(cairo_image_surface_get_width(surface)),
            static_cast<CCoord>(cairo_image_surface_get_height(surface))};
}

} // namespace VSTGUI
