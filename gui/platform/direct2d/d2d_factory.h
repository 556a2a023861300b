#pragma once

#include "gui/platform/platform_factory.h"

namespace VSTGUI
{

// Drawing through Direct2D, text through DirectWrite, PNG decoding and encoding through WIC.
class D2DFactory final : public IPlatformFactory
{
public:
    SharedPointer<IPlatformBitmap> createBitmapFromPng(const void* data,
                                                       size_t size) const override;
    std::unique_ptr<IOffscreenSurface> createOffscreen(int width, int height,
                                                       double scaleFactor) const override;
    std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) const override;
    TimerQueue& getTimerQueue() const override { return timers; }

private:
    mutable TimerQueue timers;
};

} // namespace VSTGUI
