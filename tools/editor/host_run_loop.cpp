/*
 * Implements IRunLoop with two lists, descriptor watches served by poll and timers on the steady
 * clock, each entry holding a reference to its handler. runOnce is the single step: it waits until
 * the earliest timer or the caller's timeout, dispatches ready descriptors, then fires due timers.
 * runFor and runUntil repeat that step. Callbacks may change both lists, so each dispatch first
 * checks that its handler is still registered.
 */
#include "tools/editor/host_run_loop.h"

#include <poll.h>

#include <algorithm>

namespace Vantle::EditorHost
{

using Steinberg::kInvalidArgument;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::tresult;

tresult PLUGIN_API HostRunLoop::registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                     Steinberg::Linux::FileDescriptor fd)
{
    // A handler may be registered for several descriptors; unregisterEventHandler then drops all
    // of them at once.
    if (!handler || fd < 0) return kInvalidArgument;
    watches.push_back({Steinberg::IPtr(handler), fd});
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler(Steinberg::Linux::IEventHandler* handler)
{
    return std::erase_if(watches, [handler](const Watch& w) { return w.handler == handler; }) > 0
               ? kResultOk
               : kResultFalse;
}

tresult PLUGIN_API HostRunLoop::registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                              Steinberg::Linux::TimerInterval ms)
{
    if (!handler || ms == 0) return kInvalidArgument;
    // Registering a handler again replaces its timer, so each handler has at most one.
    unregisterTimer(handler);
    const auto interval = std::chrono::milliseconds(ms);
    timers.push_back({Steinberg::IPtr(handler), interval, Clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer(Steinberg::Linux::ITimerHandler* handler)
{
    return std::erase_if(timers, [handler](const Timer& t) { return t.handler == handler; }) > 0
               ? kResultOk
               : kResultFalse;
}

void HostRunLoop::runOnce(int timeoutMs)
{
    auto wait = std::chrono::milliseconds(timeoutMs);
    const auto now = Clock::now();
    // The wait shrinks to the nearest timer, rounded up to whole milliseconds so poll does not
    // return just before the timer is due; an overdue timer makes it zero.
    for (const Timer& t : timers)
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(
                                  std::max(t.due - now, Clock::duration::zero())));

    std::vector<pollfd> fds;
    for (const Watch& w : watches)
        fds.push_back({w.fd, POLLIN, 0});
    // The copy keeps handlers aligned with fds by index while callbacks add or remove watches.
    const std::vector<Watch> polled = watches;
    if (poll(fds.data(), fds.size(), static_cast<int>(wait.count())) > 0)
    {
        for (size_t i = 0; i < fds.size(); ++i)
        {
            // Hang-up and error also dispatch, so the handler learns of a closed descriptor.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            // Skip a handler that an earlier callback of this round unregistered.
            const auto& handler = polled[i].handler;
            if (std::any_of(watches.begin(), watches.end(),
                            [&](const Watch& w) { return w.handler == handler; }))
                handler->onFDIsSet(fds[i].fd);
        }
    }
    // Timers are checked every round, also when poll timed out or failed.
    fireDueTimers();
}

void HostRunLoop::fireDueTimers()
{
    const auto now = Clock::now();
    std::vector<Steinberg::IPtr<Steinberg::Linux::ITimerHandler>> due;
    for (Timer& t : timers)
    {
        if (t.due > now) continue;
        due.push_back(t.handler);
        // A late loop does not fire a backlog: the next call is a whole period after this one.
        t.due += t.interval;
        // E.g. interval 10 ms, due at 100, now 135: due moves to 110, which has already passed, so
        // it becomes 145.
        if (t.due <= now) t.due = now + t.interval;
    }
    // Handlers are collected first and called afterwards, so callbacks that edit timers do not
    // disturb the loop over them.
    for (const auto& handler : due)
        if (std::any_of(timers.begin(), timers.end(),
                        [&](const Timer& t) { return t.handler == handler; }))
            handler->onTimer();
}

void HostRunLoop::runFor(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    // Each round waits at most the time left, rounded up, and the loop ends once the deadline
    // passes.
    for (auto now = Clock::now(); now < end; now = Clock::now())
        runOnce(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count()));
}

bool HostRunLoop::runUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done())
    {
        const auto now = Clock::now();
        if (now >= end) return false;
        // Each wait is capped at 10 ms so done() is checked again at least that often.
        runOnce(static_cast<int>(
            std::min<long>(10, std::chrono::ceil<std::chrono::milliseconds>(end - now).count())));
    }
    return true;
}

} // namespace Vantle::EditorHost
