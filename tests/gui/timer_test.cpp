/*
 * Checks CVSTGUITimer against the platform's manually advanced timer queue: firing counts per
 * elapsed period, absolute moves into the past, stopping, and a callback that stops its own timer.
 */
#include "gui/lib/timer.h"
#include "gui/platform/platform_factory.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

TEST(CVSTGUITimerClock, FiresOncePerPeriodOfAdvancedTimeAndNeverWhenStopped)
{
    TimerQueue& clock = getPlatformFactory().getTimerQueue();
    int fired = 0;
    CVSTGUITimer timer([&](CVSTGUITimer*) { ++fired; }, 100);
    clock.advance(99);
    EXPECT_EQ(fired, 0);
    // 99 + 151 = 250 ms passes the deadlines at 100 and 200.
    clock.advance(151);
    EXPECT_EQ(fired, 2);
    // Now at 350, so the deadline at 300 fires.
    clock.advanceTo(clock.now() + 100);
    clock.advanceTo(clock.now() - 50);
    EXPECT_EQ(fired, 3) << "an absolute time already passed moves nothing";
    timer.stop();
    clock.advance(1000);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(clock.hasRunningTimers()) << "an idle editor has nothing to wake for";
}

TEST(CVSTGUITimerClock, CallbackMayStopItsOwnTimer)
{
    TimerQueue& clock = getPlatformFactory().getTimerQueue();
    int fired = 0;
    CVSTGUITimer timer(
        [&](CVSTGUITimer* t)
        {
            ++fired;
            t->stop();
        },
        10);
    // A 10 ms period over 100 ms would give ten firings; stopping in the first callback leaves
    // one.
    clock.advance(100);
    EXPECT_EQ(fired, 1);
}

} // namespace
} // namespace Vantle::Test
