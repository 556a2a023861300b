#pragma once

#include "gui/lib/color.h"
#include "gui/lib/rect.h"
#include "gui/platform/offscreen_surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantle::Test
{

// Straight colours, row by row.
struct PixelImage
{
    int width = 0;
    int height = 0;
    std::vector<VSTGUI::CColor> pixels;

    const VSTGUI::CColor& at(int x, int y) const { return pixels[y * width + x]; }
};

PixelImage pixelsOf(VSTGUI::IOffscreenSurface& surface);

// One flag a pixel, row by row: whether the pixel's centre lies in one of the masks.
std::vector<bool> maskedPixels(int width, int height, const std::vector<VSTGUI::CRect>& masks);

struct ImageDifference
{
    // Pixels outside the masks with a channel further apart than the tolerance,
    // as a fraction of all pixels outside the masks; 1 when the sizes differ.
    double differingFraction = 1.;
    int comparedPixels = 0;
};

ImageDifference compareImages(const PixelImage& a, const PixelImage& b,
                              const std::vector<VSTGUI::CRect>& pixelMasks, int tolerance);
ImageDifference compareImages(VSTGUI::IOffscreenSurface& a, VSTGUI::IOffscreenSurface& b,
                              const std::vector<VSTGUI::CRect>& pixelMasks, int tolerance);

// The PNG drawn 1:1 into a new surface of its size through the platform; null when
// the bytes are no PNG.
std::unique_ptr<VSTGUI::IOffscreenSurface> decodePng(const std::vector<uint8_t>& png);

} // namespace Vantle::Test
