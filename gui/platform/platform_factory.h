#pragma once

#include "gui/lib/shared_pointer.h"
#include "gui/platform/offscreen_surface.h"
#include "gui/platform/platform_bitmap.h"
#include "gui/platform/platform_timer.h"
#include "gui/platform/timer_queue.h"

#include <cstddef>
#include <memory>

namespace VSTGUI
{

// What views and the frame need from the system, behind one interface so a
// second system adds a folder and touches no view.
class IPlatformFactory
{
public:
    virtual ~IPlatformFactory() = default;

    // Null when the bytes are no PNG.
    virtual SharedPointer<IPlatformBitmap> createBitmapFromPng(const void* data,
                                                               size_t size) const = 0;
    // A surface of width x height pixels whose context maps one view unit to
    // scaleFactor pixels.
    virtual std::unique_ptr<IOffscreenSurface> createOffscreen(int width, int height,
                                                               double scaleFactor) const = 0;
    virtual std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) const = 0;
    // The clock that drives every timer this factory made.
    virtual TimerQueue& getTimerQueue() const = 0;
};

// The factory in use; the system's default one until initPlatform installs another.
const IPlatformFactory& getPlatformFactory();
void initPlatform(std::unique_ptr<IPlatformFactory> factory);
// Defined by the one backend the build compiles.
std::unique_ptr<IPlatformFactory> makeDefaultPlatformFactory();

} // namespace VSTGUI
