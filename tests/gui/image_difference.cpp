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

ImageDifference compareImages(IOffscreenSurface& a, IOffscreenSurface& b,
                              const std::vector<CRect>& pixelMasks, int tolerance)
{
    ImageDifference result;
    if (a.getPixelWidth() != b.getPixelWidth() || a.getPixelHeight() != b.getPixelHeight())
        return result;
    int differing = 0;
    for (int y = 0; y < a.getPixelHeight(); ++y)
        for (int x = 0; x < a.getPixelWidth(); ++x)
        {
            const CPoint centre(x + 0.5, y + 0.5);
            if (std::any_of(pixelMasks.begin(), pixelMasks.end(),
                            [&](const CRect& mask) { return mask.pointInside(centre); }))
                continue;
            const CColor p = a.getPixel(x, y);
            const CColor q = b.getPixel(x, y);
            const int distance = std::max({std::abs(p.red - q.red), std::abs(p.green - q.green),
                                           std::abs(p.blue - q.blue), std::abs(p.alpha - q.alpha)});
            ++result.comparedPixels;
            differing += distance > tolerance;
        }
    result.differingFraction =
        result.comparedPixels > 0 ? static_cast<double>(differing) / result.comparedPixels : 1.;
    return result;
}

std::unique_ptr<IOffscreenSurface> decodePng(const std::vector<uint8_t>& png)
{
    const auto bitmap = CBitmap::fromPng(png.data(), png.size());
    if (!bitmap) return nullptr;
    auto surface = getPlatformFactory().createOffscreen(static_cast<int>(bitmap->getWidth()),
                                                        static_cast<int>(bitmap->getHeight()), 1.);
    surface->getDrawContext().drawBitmap(*bitmap,
                                         CRect(0., 0., bitmap->getWidth(), bitmap->getHeight()));
    return surface;
}

} // namespace Vantle::Test
