/*
 * Reads offscreen surfaces into plain pixel arrays and compares two images pixel by pixel,
 * skipping masked areas. pixelsOf copies a surface row by row into a PixelImage. maskedPixels
 * turns mask rectangles into one flag per pixel. The PixelImage overload of compareImages uses
 * those flags to count unmasked pixels that differ by more than a tolerance and reports them as a
 * fraction; the surface overload converts both surfaces with pixelsOf first. decodePng draws PNG
 * bytes into a new offscreen surface so they can be compared the same way.
 */
#include "image_difference.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/draw_context.h"
#include "gui/platform/platform_factory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace VSTGUI;

namespace Vantle::Test
{

PixelImage pixelsOf(IOffscreenSurface& surface)
{
    PixelImage image{surface.getPixelWidth(), surface.getPixelHeight(), {}};
    // Reserving width × height up front lets the row-major push_back loop below fill the vector
    // without reallocating.
    image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(surface.getPixel(x, y));
    return image;
}

std::vector<bool> maskedPixels(int width, int height, const std::vector<CRect>& masks)
{
    std::vector<bool> masked(static_cast<size_t>(width) * height, false);
    for (const CRect& mask : masks)
    {
        // A pixel x counts as masked when its centre x + 0.5 lies in [left, right), so the first
        // index is ceil(left − 0.5); left 2.5 gives pixel 2 (centre 2.5), and left 2.6 gives pixel
        // 3.
        const int left = std::max(0, static_cast<int>(std::ceil(mask.left - 0.5)));
        const int top = std::max(0, static_cast<int>(std::ceil(mask.top - 0.5)));
        // The end index is exclusive. Right 5.5 stops before pixel 5, whose centre 5.5 is not
        // below 5.5, while right 5.6 takes pixel 5 in. Clamping clips masks that reach past the
        // image, and a mask wholly outside leaves an empty loop.
        const int right = std::min(width, static_cast<int>(std::ceil(mask.right - 0.5)));
        const int bottom = std::min(height, static_cast<int>(std::ceil(mask.bottom - 0.5)));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                masked[static_cast<size_t>(y) * width + x] = true;
    }
    return masked;
}

ImageDifference compareImages(const PixelImage& a, const PixelImage& b,
                              const std::vector<CRect>& pixelMasks, int tolerance)
{
    ImageDifference result;
    // Different sizes return the defaults: differingFraction 1 and comparedPixels 0.
    if (a.width != b.width || a.height != b.height) return result;
    const std::vector<bool> masked = maskedPixels(a.width, a.height, pixelMasks);
    int differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
    {
        if (masked[i]) continue;
        const CColor& p = a.pixels[i];
        const CColor& q = b.pixels[i];
        // The distance is the largest difference over all four channels, alpha included, so a
        // change in one channel alone is enough to count a pixel.
        const int distance = std::max({std::abs(p.red - q.red), std::abs(p.green - q.green),
                                       std::abs(p.blue - q.blue), std::abs(p.alpha - q.alpha)});
        ++result.comparedPixels;
        // The bool comparison adds 1 only when the distance exceeds the tolerance; a distance
        // equal to the tolerance still matches.
        differing += distance > tolerance;
    }
    result.differingFraction =
        result.comparedPixels > 0 ? static_cast<double>(differing) / result.comparedPixels : 1.;
    return result;
}

ImageDifference compareImages(IOffscreenSurface& a, IOffscreenSurface& b,
                              const std::vector<CRect>& pixelMasks, int tolerance)
{
    return compareImages(pixelsOf(a), pixelsOf(b), pixelMasks, tolerance);
}

std::unique_ptr<IOffscreenSurface> decodePng(const std::vector<uint8_t>& png)
{
    const auto bitmap = CBitmap::fromPng(png.data(), png.size());
    // Returns null when CBitmap::fromPng gives no bitmap.
    if (!bitmap) return nullptr;
    // Scale 1 makes the surface's pixel size equal the bitmap's width and height, so the 1:1 draw
    // below maps each PNG pixel to one surface pixel.
    auto surface = getPlatformFactory().createOffscreen(static_cast<int>(bitmap->getWidth()),
                                                        static_cast<int>(bitmap->getHeight()), 1.);
    surface->getDrawContext().drawBitmap(*bitmap,
                                         CRect(0., 0., bitmap->getWidth(), bitmap->getHeight()));
    return surface;
}

} // namespace Vantle::Test
