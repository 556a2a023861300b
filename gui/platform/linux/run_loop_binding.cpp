/*
 * Connects an X11Frame to the host's run loop. Two small handler objects forward the descriptor
 * and timer callbacks to the binding, which passes them on to the window. The listening and
 * ticking flags record what is currently registered. The window's timer-wish listener calls
 * followTimerWish, which changes the timer registration only when the wish changes. stop undoes
 * whatever is still registered, whether it is reached from a lost connection or from the
 * destructor.
 */
#include "gui/platform/linux/run_loop_binding.h"

#include "gui/platform/linux/x11_frame.h"

namespace VSTGUI
{
namespace
{

// The handlers live exactly as long as the binding, which unregisters them before they go;
// counting the host's references would add nothing.
template <class Interface>
class UncountedHandler : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        // Only FUnknown and the handler's own interface are answered.
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Interface::iid))
        {
            *obj = static_cast<Interface*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The counts are constant because the binding owns each handler through a unique_ptr.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// Nothing may unwind into the host's loop.
template <class Function>
void guarded(Function&& function)
{
    // An exception from the window is swallowed here, so it never reaches the host's loop.
    try
    {
        function();
    }
    catch (...)
    {
    }
}

} // namespace

class RunLoopBinding::EventHandler final : public UncountedHandler<Steinberg::Linux::IEventHandler>
{
public:
    explicit EventHandler(RunLoopBinding& owner)
        : owner(owner)
    {
    }
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor) override
    {
        guarded([this] { owner.onEvents(); });
    }

private:
    RunLoopBinding& owner;
};

class RunLoopBinding::TimerHandler final : public UncountedHandler<Steinberg::Linux::ITimerHandler>
{
public:
    explicit TimerHandler(RunLoopBinding& owner)
        : owner(owner)
    {
    }
    void PLUGIN_API onTimer() override
    {
        guarded([this] { owner.onTimer(); });
    }

private:
    RunLoopBinding& owner;
};

RunLoopBinding::RunLoopBinding(X11Frame& window, Steinberg::Linux::IRunLoop& runLoop)
    : window(window)
    , runLoop(&runLoop)
    , eventHandler(std::make_unique<EventHandler>(*this))
    , timerHandler(std::make_unique<TimerHandler>(*this))
{
    // If the host refuses the descriptor, listening stays false, and followTimerWish then never
    // registers a timer.
    listening = runLoop.registerEventHandler(eventHandler.get(), window.getFileDescriptor()) ==
                Steinberg::kResultOk;
    // The listener is installed before the first sync, so a wish that changes later is still seen.
    window.setTimerWishListener([this] { followTimerWish(); });
    followTimerWish();
}

RunLoopBinding::~RunLoopBinding()
{
    // Clearing the listener first stops the window from calling back into a binding that is being
    // destroyed.
    window.setTimerWishListener(nullptr);
    stop();
}

void RunLoopBinding::onEvents()
{
    window.processEvents();
    // A lost connection is checked after processing, so that events already read are still
    // handled.
    if (window.isConnectionLost()) stop();
}

void RunLoopBinding::onTimer()
{
    window.onTimer();
    if (window.isConnectionLost()) stop();
}

void RunLoopBinding::followTimerWish()
{
    if (!listening) return;
    const bool wanted = window.wantsTimer();
    // With no change in the wish, nothing is registered twice or removed twice.
    if (wanted == ticking) return;
    ticking = wanted;
    if (wanted)
        runLoop->registerTimer(timerHandler.get(), kTickMs);
    else
        runLoop->unregisterTimer(timerHandler.get());
}

void RunLoopBinding::stop()
{
    if (ticking) runLoop->unregisterTimer(timerHandler.get());
    if (listening) runLoop->unregisterEventHandler(eventHandler.get());
    // Clearing both flags makes a later stop or followTimerWish do nothing.
    ticking = listening = false;
}

} // namespace VSTGUI
