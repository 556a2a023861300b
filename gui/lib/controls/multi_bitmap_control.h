#pragma once

#include "gui/lib/point.h"

#include <cstdint>

namespace VSTGUI
{

class CBitmap;

// A control that shows one of the equal sub-images stacked vertically in its
// background bitmap (a film strip).
class IMultiBitmapControl
{
public:
    virtual ~IMultiBitmapControl() = default;

    void setHeightOfOneImage(CCoord height) { heightOfOneImage = height; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void setNumSubPixmaps(int32_t count) { subPixmaps = count; }
    int32_t getNumSubPixmaps() const { return subPixmaps; }
    // Derives the frame height from the bitmap and the frame count (or the count
    // from the height when no count is set).
    void autoComputeHeightOfOneImage(const CBitmap* bitmap);
    // Offset into the strip of the frame that shows normalized.
    CPoint subImageOffset(float normalized, bool inverse) const;

protected:
    CCoord heightOfOneImage = 0.;
    int32_t subPixmaps = 0;
};

} // namespace VSTGUI
