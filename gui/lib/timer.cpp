/*
 * Wraps a platform timer that is created on the first start and then reused, and passes each tick
 * on to the stored callback.
 */
#include "gui/lib/timer.h"

#include "gui/platform/platform_factory.h"

namespace VSTGUI
{

CVSTGUITimer::CVSTGUITimer(CallbackFunc callback, uint32_t fireTimeMs, bool doStart)
    : callback(std::move(callback))
    , fireTimeMs(fireTimeMs)
{
    if (doStart) start();
}

CVSTGUITimer::~CVSTGUITimer()
{
    stop();
}

bool CVSTGUITimer::start()
{
    if (running) return false;
    if (!platformTimer) platformTimer = getPlatformFactory().createTimer(this);
    // The timer stays stopped when the factory yields no timer or the platform refuses to start
    // it.
    running = platformTimer && platformTimer->start(fireTimeMs);
    return running;
}

bool CVSTGUITimer::stop()
{
    if (!running) return false;
    platformTimer->stop();
    running = false;
    return true;
}

void CVSTGUITimer::setFireTime(uint32_t ms)
{
    if (ms == fireTimeMs) return;
    fireTimeMs = ms;
    if (running)
    {
        // Restarting is how the new period reaches the platform timer.
        stop();
        start();
    }
}

void CVSTGUITimer::fire()
{
    if (callback) callback(this);
}

} // namespace VSTGUI
