// Points in offset order, one queue per parameter, injected failures, and queues reused from
// block to block without allocating.

#include "tools/vsthost/host_parameter_changes.h"
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Vantle::VstHost;

TEST(HostParameterChanges, PointsStayInOffsetOrderAndSameOffsetReplaces)
{
    // A queue for parameter 42.
    HostParamValueQueue queue(42);
    int32 index = -1;
    // The returned index is the point's position in offset order: offset 100 goes to 0, offset 10
    // goes in front of it at 0, and offset 50 goes between them at 1.
    queue.addPoint(100, 0.1, index);
    EXPECT_EQ(index, 0);
    queue.addPoint(10, 0.2, index);
    EXPECT_EQ(index, 0);
    queue.addPoint(50, 0.3, index);
    EXPECT_EQ(index, 1);
    // Offset 100 is already held, so its value becomes 0.4 at index 2 and no fourth point is
    // added.
    queue.addPoint(100, 0.4, index);
    EXPECT_EQ(index, 2);

    ASSERT_EQ(queue.getPointCount(), 3);
    const std::pair<int32, double> expected[] = {{10, 0.2}, {50, 0.3}, {100, 0.4}};
    for (int32 i = 0; i < 3; ++i)
    {
        int32 offset = -1;
        ParamValue value = -1.0;
        ASSERT_EQ(queue.getPoint(i, offset, value), kResultOk);
        EXPECT_EQ(offset, expected[i].first);
        EXPECT_EQ(value, expected[i].second);
    }
    int32 offset = -1;
    ParamValue value = -1.0;
    EXPECT_EQ(queue.getPoint(3, offset, value), kResultFalse);
    // Both out-of-range indices give kResultFalse.
    EXPECT_EQ(queue.getPoint(-1, offset, value), kResultFalse);
    // Only point 1 is made to fail; the point stays in the queue.
    queue.failPointAt(1);
    EXPECT_EQ(queue.getPoint(1, offset, value), kResultFalse);
    EXPECT_EQ(queue.getParameterId(), 42u);
}

TEST(HostParameterChanges, OneQueuePerParameterInFirstUseOrder)
{
    HostParameterChanges changes;
    // The arguments are parameter id, offset, then value.
    changes.addPoint(7, 0, 0.5);
    changes.addPoint(9, 3, 0.25);
    changes.addPoint(7, 5, 1.0);
    // Two ids give two queues in the order each id was first used; the second point for 7 joins
    // queue 0.
    ASSERT_EQ(changes.getParameterCount(), 2);
    EXPECT_EQ(changes.getParameterData(0)->getParameterId(), 7u);
    EXPECT_EQ(changes.getParameterData(0)->getPointCount(), 2);
    EXPECT_EQ(changes.getParameterData(1)->getParameterId(), 9u);
    EXPECT_EQ(changes.getParameterData(2), nullptr);
    EXPECT_EQ(changes.getParameterData(-1), nullptr);

    int32 index = -1;
    const ParamID id = 9;
    // Asking for an id that already has a queue returns that queue and its index rather than
    // adding a new one.
    EXPECT_EQ(changes.addParameterData(id, index), changes.getParameterData(1));
    EXPECT_EQ(index, 1);
}

TEST(HostParameterChanges, AClearedListReusesItsQueuesEmptyAndWithoutFailures)
{
    HostParameterChanges changes;
    HostParamValueQueue* first = changes.addPoint(7, 0, 0.5);
    ASSERT_NE(first, nullptr);
    changes.addPoint(7, 8, 0.75);
    // A failure injected before the clear, to show it does not outlive it.
    first->failPointAt(0);
    // The cleared list reports no queues but keeps the objects for the next block.
    changes.clear();
    EXPECT_EQ(changes.getParameterCount(), 0);
    EXPECT_EQ(changes.getParameterData(0), nullptr);

    HostParamValueQueue* reused = nullptr;
    {
        // Counts the allocations made in this scope.
        const Vantle::Test::AllocationCounter counter;
        reused = changes.addPoint(9, 4, 0.25);
        EXPECT_EQ(counter.count(), 0u) << "a parameter count met before allocates nothing";
    }
    // The same queue object is reused for another parameter, and it holds only the new point.
    EXPECT_EQ(reused, first);
    EXPECT_EQ(reused->getParameterId(), 9u);
    ASSERT_EQ(reused->getPointCount(), 1);
    int32 offset = -1;
    ParamValue value = -1.0;
    EXPECT_EQ(reused->getPoint(0, offset, value), kResultOk) << "the failure went with the clear";
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(value, 0.25);
}
