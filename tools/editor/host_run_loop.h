#pragma once

// The host's side of a Linux plug-in view's event loop: descriptors watched with poll and
// timers on the steady clock, handed to the view through IRunLoop. A handler may register or
// unregister anything, itself included, from inside its own callback. [ui]

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <functional>
#include <vector>

namespace Vantle::EditorHost
{

class HostRunLoop : public VstHost::HostObject<Steinberg::Linux::IRunLoop>
{
public:
    using Clock = std::chrono::steady_clock;

    Steinberg::tresult PLUGIN_API registerEventHandler(
        Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API
    unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval ms) override;
    Steinberg::tresult PLUGIN_API
    unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Waits at most timeoutMs for a ready descriptor or a due timer and runs what is ready.
    void runOnce(int timeoutMs);
    // Keeps running for ms milliseconds.
    void runFor(int ms);
    // Runs until done() holds (true) or timeoutMs pass (false).
    bool runUntil(const std::function<bool()>& done, int timeoutMs);

    size_t eventHandlerCount() const { return watches.size(); }
    size_t timerCount() const { return timers.size(); }

private:
    struct Watch
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        int fd;
    };
    struct Timer
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        Clock::duration interval;
        Clock::time_point due;
    };

    void fireDueTimers();

    std::vector<Watch> watches;
    std::vector<Timer> timers;
};

} // namespace Vantle::EditorHost
