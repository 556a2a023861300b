#pragma once

// Runs an X11Frame on a VST3 host's Linux run loop: the window's descriptor is watched for
// as long as the binding lives, and the host's timer is registered only while the window
// wants one. A lost X server unregisters both, since its descriptor would stay readable and
// spin the host's loop. [ui]

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <memory>

namespace VSTGUI
{

class X11Frame;

class RunLoopBinding
{
public:
    // The idle timer's period while the window has something due.
    static constexpr uint32_t kTickMs = 16;

    RunLoopBinding(X11Frame& window, Steinberg::Linux::IRunLoop& runLoop);
    ~RunLoopBinding();
    RunLoopBinding(const RunLoopBinding&) = delete;
    RunLoopBinding& operator=(const RunLoopBinding&) = delete;

private:
    class EventHandler;
    class TimerHandler;

    void onEvents();
    void onTimer();
    void followTimerWish();
    void stop();

    X11Frame& window;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
    std::unique_ptr<EventHandler> eventHandler;
    std::unique_ptr<TimerHandler> timerHandler;
    bool listening = false;
    bool ticking = false;
};

} // namespace VSTGUI
