/*
 * Builds the Direct2D backend's objects: bitmaps decoded from PNG, offscreen surfaces, and timers.
 * Every timer it creates comes from the one queue the factory owns, and getTimerQueue returns that
 * same queue.
 */
#include "gui/platform/direct2d/d2d_factory.h"

#include "gui/platform/direct2d/d2d_bitmap.h"
#include "gui/platform/direct2d/d2d_offscreen.h"

namespace VSTGUI
{

SharedPointer<IPlatformBitmap> D2DFactory::createBitmapFromPng(const void* data, size_t size) const
{
    return D2DBitmap::fromPng(data, size);
}

std::unique_ptr<IOffscreenSurface> D2DFactory::createOffscreen(int width, int height,
                                                               double scaleFactor) const
{
    // The surface raises a zero or negative width or height to 1.
    return std::make_unique<D2DOffscreen>(width, height, scaleFactor);
}

std::unique_ptr<IPlatformTimer> D2DFactory::createTimer(IPlatformTimerCallback* callback) const
{
    return timers.createTimer(callback);
}

// On this build, the default platform factory is the Direct2D one.
std::unique_ptr<IPlatformFactory> makeDefaultPlatformFactory()
{
    return std::make_unique<D2DFactory>();
}

} // namespace VSTGUI
