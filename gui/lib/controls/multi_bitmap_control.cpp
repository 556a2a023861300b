/*
 * Maps a normalized value to one frame of a vertical film strip, and derives the frame height or
 * the frame count from the strip bitmap.
 */
#include "gui/lib/controls/multi_bitmap_control.h"

#include "gui/lib/bitmap.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

void IMultiBitmapControl::autoComputeHeightOfOneImage(const CBitmap* bitmap)
{
    if (!bitmap) return;
    // When both are set, the count wins. For example, a 600-pixel bitmap with no count and a frame
    // height of 50 gets 12 frames.
    if (subPixmaps > 0)
        heightOfOneImage = bitmap->getHeight() / subPixmaps;
    else if (heightOfOneImage > 0.)
        subPixmaps = static_cast<int32_t>(bitmap->getHeight() / heightOfOneImage);
}

CPoint IMultiBitmapControl::subImageOffset(float normalized, bool inverse) const
{
    if (subPixmaps <= 1 || heightOfOneImage <= 0.) return {};
    float v = std::clamp(normalized, 0.f, 1.f);
    if (inverse) v = 1.f - v;
    // The value rounds to the nearest frame. With 12 frames, 0.5 gives 5.5, which rounds to 6, so
    // the offset is 300 for 50-pixel frames.
    const auto index = static_cast<int32_t>(std::lround(v * static_cast<float>(subPixmaps - 1)));
    return {0., index * heightOfOneImage};
}

} // namespace VSTGUI
