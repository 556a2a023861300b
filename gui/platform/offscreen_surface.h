#pragma once

#include "gui/lib/color.h"
#include "gui/lib/shared_pointer.h"
#include "gui/platform/platform_bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VSTGUI
{

class CDrawContext;

// A pixel surface with its drawing context, for rendering without a display.
class IOffscreenSurface
{
public:
    virtual ~IOffscreenSurface() = default;

    virtual CDrawContext& getDrawContext() = 0;
    virtual int getPixelWidth() const = 0;
    virtual int getPixelHeight() const = 0;
    // Straight (not premultiplied) colour; transparent outside the surface.
    virtual CColor getPixel(int x, int y) = 0;
    // Makes every pixel transparent again.
    virtual void clear() = 0;
    // A bitmap that shows this surface's pixels (later drawing included), with
    // scaleFactor pixels per view unit.
    virtual SharedPointer<IPlatformBitmap> getBitmap(double scaleFactor) = 0;
    virtual std::vector<uint8_t> encodePng() = 0;
    virtual bool writePng(const std::string& path) = 0;
};

} // namespace VSTGUI
