#include "gui/platform/cairo/cairo_bitmap.h"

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
    cairo_surface_destroy(surface);
}

std::unique_ptr<CairoBitmap> CairoBitmap::fromPng(const void* data, size_t size)
{
    if (!data || size == 0) return nullptr;
    ByteReader reader{static_cast<const unsigned char*>(data), size, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_unique<CairoBitmap>(surface);
}

CPoint CairoBitmap::getSize() const
{
    return {static_cast<CCoord>(cairo_image_surface_get_width(surface)),
            static_cast<CCoord>(cairo_image_surface_get_height(surface))};
}

} // namespace VSTGUI
