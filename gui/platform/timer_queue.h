#pragma once

#include "gui/platform/platform_timer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VSTGUI
{

// Software timers on a clock that the owner advances: the host's run loop in a
// window, the test itself offscreen. Nothing fires between two advances, so an
// idle editor costs nothing.
class TimerQueue
{
public:
    TimerQueue() = default;
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback);

    // Fires every timer that falls due up to now + ms, in time order; a timer
    // due several times fires several times.
    void advance(uint32_t ms);
    // Moves the clock to an absolute time; several windows ticking one clock
    // then do not add up their ticks. Earlier times are ignored.
    void advanceTo(uint64_t ms);
    uint64_t now() const { return nowMs; }
    bool hasRunningTimers() const;

private:
    class Timer;
    friend class Timer;

    struct Entry
    {
        Timer* timer;
        uint64_t dueMs;
        uint32_t intervalMs;
    };

    void schedule(Timer* timer, uint32_t intervalMs);
    void cancel(Timer* timer);

    std::vector<Entry> entries;
    uint64_t nowMs = 0;
};

} // namespace VSTGUI
