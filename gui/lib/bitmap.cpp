/*
 * Keeps one picture as a list of platform bitmaps at different pixel densities. The first one
 * accepted fixes the size in view units. Lookups choose among the densities by scale factor. PNG
 * bytes are decoded through the platform factory.
 */
#include "gui/lib/bitmap.h"

#include "gui/platform/platform_factory.h"

#include <cmath>

namespace VSTGUI
{

CBitmap::CBitmap(SharedPointer<IPlatformBitmap> platformBitmap)
{
    addBitmap(std::move(platformBitmap));
}

SharedPointer<CBitmap> CBitmap::fromPng(const void* data, size_t size, double scaleFactor)
{
    auto platformBitmap = getPlatformFactory().createBitmapFromPng(data, size);
    if (!platformBitmap) return nullptr;
    // A non-positive scale would make addBitmap refuse the bitmap and leave an empty CBitmap, so
    // it falls back to 1.
    platformBitmap->setScaleFactor(scaleFactor > 0. ? scaleFactor : 1.);
    return makeOwned<CBitmap>(std::move(platformBitmap));
}

bool CBitmap::addBitmap(SharedPointer<IPlatformBitmap> platformBitmap)
{
    // A non-positive scale is refused because the size below divides by it.
    if (!platformBitmap || platformBitmap->getScaleFactor() <= 0.) return false;
    if (bitmaps.empty())
    {
        const double scale = platformBitmap->getScaleFactor();
        const CPoint pixels = platformBitmap->getSize();
        // For example, 200×100 pixels at scale 2 give a size of 100×50. Densities added later
        // leave the size unchanged.
        size = {pixels.x / scale, pixels.y / scale};
    }
    bitmaps.push_back(std::move(platformBitmap));
    return true;
}

SharedPointer<IPlatformBitmap> CBitmap::getPlatformBitmap() const
{
    return bitmaps.empty() ? nullptr : bitmaps.front();
}

SharedPointer<IPlatformBitmap>
CBitmap::getBestPlatformBitmapForScaleFactor(double scaleFactor) const
{
    // The smallest density that is not coarser than the target, else the densest one.
    SharedPointer<IPlatformBitmap> best;
    // Trace with densities 1, 2, 3. For target 1.5, best becomes 1, then 2 (since 1 < 1.5), and
    // stays 2 because 3 is not finer than needed. For target 4, best climbs 1, 2, 3. With no
    // bitmaps the result is null.
    for (const auto& bitmap : bitmaps)
    {
        const double s = bitmap->getScaleFactor();
        if (!best)
            best = bitmap;
        else if (s >= scaleFactor)
        {
            if (best->getScaleFactor() < scaleFactor || s < best->getScaleFactor()) best = bitmap;
        }
        else if (best->getScaleFactor() < scaleFactor && s > best->getScaleFactor())
            best = bitmap;
    }
    return best;
}

} // namespace VSTGUI
