/*
 * Drives HostRunLoop, the loop that Steinberg::Linux timer and event handlers register with. Each
 * test calls registerTimer, unregisterTimer, registerEventHandler or unregisterEventHandler, then
 * turns the loop with runFor, runOnce or runUntil. The handlers count their callbacks, so each
 * test judges the loop by those counts. An optional hook lets a test act from inside a callback.
 */
#include "tools/editor/host_run_loop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>

namespace Vantle::Test
{
namespace
{

using EditorHost::HostRunLoop;

// Adds a call counter and an optional onCall hook to a host object. The handlers below run the
// hook after counting, so the hook sees the updated count.
template <class Interface>
class Handler : public VstHost::HostObject<Interface>
{
public:
    std::function<void()> onCall;
    int calls = 0;
};

class TimerHandler : public Handler<Steinberg::Linux::ITimerHandler>
{
public:
    void PLUGIN_API onTimer() override
    {
        ++calls;
        if (onCall) onCall();
    }
};

class EventHandler : public Handler<Steinberg::Linux::IEventHandler>
{
public:
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override
    {
        ++calls;
        char byte;
        // The handler must drain the byte that made the pipe readable. Left unread, the descriptor
        // stays readable.
        if (read(fd, &byte, 1) != 1) ADD_FAILURE() << "nothing to read";
        if (onCall) onCall();
    }
};

TEST(HostRunLoop, TimerFiresAtItsPeriodUntilUnregistered)
{
    auto loop = Steinberg::owned(new HostRunLoop);
    TimerHandler timer;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(loop->registerTimer(&timer, 10), Steinberg::kResultOk);
    loop->runFor(105);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // At most the periods that fit in the time the loop ran (a busy machine may wake it late):
    // a late loop fires no backlog. It may fire fewer, but not a mere one.
    EXPECT_LE(timer.calls, elapsed.count() / 10) << "in " << elapsed.count() << " ms";
    EXPECT_GE(timer.calls, 2);
    EXPECT_EQ(loop->unregisterTimer(&timer), Steinberg::kResultOk);
    const int before = timer.calls;
    // Once the timer is unregistered, 30 ms (three of its periods) pass without a call.
    loop->runFor(30);
    EXPECT_EQ(timer.calls, before);
    // A second unregister returns kResultFalse for a handler the loop does not hold. A period of 0
    // is kInvalidArgument.
    EXPECT_EQ(loop->unregisterTimer(&timer), Steinberg::kResultFalse);
    EXPECT_EQ(loop->registerTimer(&timer, 0), Steinberg::kInvalidArgument);
}

TEST(HostRunLoop, HandlerMayUnregisterItselfFromItsCallback)
{
    auto loop = Steinberg::owned(new HostRunLoop);
    TimerHandler timer;
    // The callback unregisters its own timer while the loop is dispatching it. The 5 ms timer then
    // fires once in 40 ms instead of about eight times, and the loop is left with no timers.
    timer.onCall = [&] { loop->unregisterTimer(&timer); };
    loop->registerTimer(&timer, 5);
    loop->runFor(40);
    EXPECT_EQ(timer.calls, 1);
    EXPECT_EQ(loop->timerCount(), 0u);
}

TEST(HostRunLoop, ReadableDescriptorCallsItsHandler)
{
    auto loop = Steinberg::owned(new HostRunLoop);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EventHandler handler;
    ASSERT_EQ(loop->registerEventHandler(&handler, fds[0]), Steinberg::kResultOk);
    // runOnce(0) polls without waiting. With the pipe still empty, the handler must not be called.
    loop->runOnce(0);
    EXPECT_EQ(handler.calls, 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    // Turns the loop until the predicate holds or 1000 ms pass, and returns whether it held.
    EXPECT_TRUE(loop->runUntil([&] { return handler.calls == 1; }, 1000));
    EXPECT_EQ(loop->unregisterEventHandler(&handler), Steinberg::kResultOk);
    EXPECT_EQ(loop->eventHandlerCount(), 0u);
    // Nothing the loop held keeps a reference once it let go.
    EXPECT_EQ(handler.refCount(), 1u);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
} // namespace Vantle::Test
