#pragma once

#include "gui/lib/rect.h"
#include "gui/lib/shared_pointer.h"
#include "gui/platform/platform_bitmap.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace VSTGUI
{

// An image in view units, held at one or more pixel densities. Its size is that
// of its first representation divided by that one's scale factor; drawing picks
// the representation that best fits the target's density. Shared by the views
// that show it; a raw pointer handed out by a description finds its owners again
// through weak_from_this.
class CBitmap : public std::enable_shared_from_this<CBitmap>
{
public:
    CBitmap() = default;
    explicit CBitmap(SharedPointer<IPlatformBitmap> platformBitmap);

    // Decodes PNG bytes through the platform factory; null when they are no PNG.
    static SharedPointer<CBitmap> fromPng(const void* data, size_t size, double scaleFactor = 1.);

    CCoord getWidth() const { return size.x; }
    CCoord getHeight() const { return size.y; }
    CPoint getSize() const { return size; }
    bool isLoaded() const { return !bitmaps.empty(); }

    // Adds another density of the same picture.
    bool addBitmap(SharedPointer<IPlatformBitmap> platformBitmap);
    SharedPointer<IPlatformBitmap> getPlatformBitmap() const;
    SharedPointer<IPlatformBitmap> getBestPlatformBitmapForScaleFactor(double scaleFactor) const;

private:
    std::vector<SharedPointer<IPlatformBitmap>> bitmaps;
    CPoint size;
};

} // namespace VSTGUI
