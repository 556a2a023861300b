/*
 * Runs timers on a clock that only moves when advance or advanceTo is called. Each Timer holds its
 * queue and callback; start and stop add or remove its single entry, and its destructor removes it
 * too. advance fires due entries in order of due time and moves each one interval further, so a
 * timer repeats until stopped.
 */
#include "gui/platform/timer_queue.h"

#include <algorithm>

namespace VSTGUI
{

class TimerQueue::Timer final : public IPlatformTimer
{
public:
    Timer(TimerQueue& queue, IPlatformTimerCallback* callback)
        : queue(queue)
        , callback(callback)
    {
    }
    ~Timer() override { queue.cancel(this); }

    bool start(uint32_t fireTimeMs) override
    {
        // An interval of 0 is raised to 1, so a firing entry always moves forward and advance
        // cannot loop on it forever.
        queue.schedule(this, std::max<uint32_t>(fireTimeMs, 1));
        return true;
    }
    bool stop() override
    {
        queue.cancel(this);
        return true;
    }
    void fire() { callback->fire(); }

private:
    TimerQueue& queue;
    IPlatformTimerCallback* callback;
};

std::unique_ptr<IPlatformTimer> TimerQueue::createTimer(IPlatformTimerCallback* callback)
{
    return std::make_unique<Timer>(*this, callback);
}

void TimerQueue::schedule(Timer* timer, uint32_t intervalMs)
{
    // Cancelling first keeps one entry per timer, so restarting resets its due time.
    cancel(timer);
    entries.push_back({timer, nowMs + intervalMs, intervalMs});
}

void TimerQueue::cancel(Timer* timer)
{
    std::erase_if(entries, [timer](const Entry& e) { return e.timer == timer; });
}

void TimerQueue::advanceTo(uint64_t ms)
{
    // Times at or before the clock are ignored, so the clock never runs backwards.
    if (ms > nowMs) advance(static_cast<uint32_t>(ms - nowMs));
}

bool TimerQueue::hasRunningTimers() const
{
    return !entries.empty();
}

void TimerQueue::advance(uint32_t ms)
{
    const uint64_t end = nowMs + ms;
    for (;;)
    {
        // A callback may start, stop or delete timers, so the next one is looked up afresh.
        auto next = std::min_element(entries.begin(), entries.end(),
                                     [](auto& a, auto& b) { return a.dueMs < b.dueMs; });
        if (next == entries.end() || next->dueMs > end) break;
        // The clock is set to each due time before firing, so a timer started inside a callback
        // counts from that moment; advancing 250 ms over a 100 ms timer fires it at 100 and 200,
        // leaving it due at 300.
        nowMs = next->dueMs;
        next->dueMs += next->intervalMs;
        Timer* timer = next->timer;
        timer->fire();
    }
    nowMs = end;
}

} // namespace VSTGUI
