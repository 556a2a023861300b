/*
 * Maps each platform factory request onto the cairo backend. PNG bytes go to CairoBitmap for
 * decoding, offscreens become CairoOffscreen objects, and timers are handed to the factory's
 * timers member; makeDefaultPlatformFactory returns a new CairoFactory as the default.
 */
#include "gui/platform/cairo/cairo_factory.h"

#include "gui/platform/cairo/cairo_bitmap.h"
#include "gui/platform/cairo/cairo_offscreen.h"

namespace VSTGUI
{

SharedPointer<IPlatformBitmap> CairoFactory::createBitmapFromPng(const void* data,
                                                                 size_t size) const
{
    return CairoBitmap::fromPng(data, size);
}

std::unique_ptr<IOffscreenSurface> CairoFactory::createOffscreen(int width, int height,
                                                                 double scaleFactor) const
{
    // A width or height below 1 becomes 1 in the CairoOffscreen constructor.
    return std::make_unique<CairoOffscreen>(width, height, scaleFactor);
}

std::unique_ptr<IPlatformTimer> CairoFactory::createTimer(IPlatformTimerCallback* callback) const
{
    return timers.createTimer(callback);
}

std::unique_ptr<IPlatformFactory> makeDefaultPlatformFactory()
{
    return std::make_unique<CairoFactory>();
}

} // namespace VSTGUI
