#pragma once

// Pixels as the PNG writer takes them: straight (not premultiplied) RGBA,
// rows top to bottom.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantle::Bitmaps
{

struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

// A palette image: up to 256 colours with alpha, one index per pixel.
struct IndexedImage
{
    int width = 0;
    int height = 0;
    std::vector<Rgba> palette;
    std::vector<uint8_t> indices;
};

// Reads a finished ARGB32 cairo surface back as straight RGBA.
Image imageFromSurface(cairo_surface_t* surface);

} // namespace Vantle::Bitmaps
