// The block's parameter points, handed out sub-block by sub-block, against the rule they must
// keep: a sub-block [first, end) gets every point whose offset lies in it, queue by queue in
// the host's queue order, each queue's points in the host's point order; points outside the
// block or refused by the host never arrive. The rule is checked with hosts that keep their
// points in order and hosts that do not, and with more points and queues than the reserved
// room.

#include "vst/parameter_queue_cursors.h"

#include "tests/support/allocation_counter.h"
#include "tools/vsthost/host_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VstImpl::ParameterCallback;
using VstImpl::ParameterQueueCursors;

namespace
{

// One host point; refused makes getPoint fail for it, as a host may.
struct Point
{
    int32 offset;
    ParamValue value;
    bool refused = false;
};

// A queue that hands its points out in whatever order the test gave them.
class Queue : public Vantle::VstHost::HostObject<IParamValueQueue>
{
public:
    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points.size()); }
    // Reports a point only when the index is in range and the point is not refused. On failure the
    // outputs are left untouched.
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount()) return kResultFalse;
        const Point& p = points[static_cast<std::size_t>(index)];
        if (p.refused) return kResultFalse;
        sampleOffset = p.offset;
        value = p.value;
        return kResultOk;
    }
    // These queues are read-only, so adding always fails.
    tresult PLUGIN_API addPoint(int32, ParamValue, int32&) override { return kResultFalse; }

    ParamID id = 0;
    std::vector<Point> points;
};

// Queues in order; a null entry is a queue the host does not hand out.
class Changes : public Vantle::VstHost::HostObject<IParameterChanges>
{
public:
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(queues.size()); }
    // Gives null for indexes out of range and for entries made by addMissing.
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? queues[static_cast<std::size_t>(index)]
                                                         : nullptr;
    }
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID&, int32&) override
    {
        return nullptr;
    }

    // The Queue lives in its own unique_ptr, so the returned reference stays valid as the vectors
    // grow.
    Queue& add(ParamID id)
    {
        owned.push_back(std::make_unique<Queue>());
        owned.back()->id = id;
        queues.push_back(owned.back().get());
        return *owned.back();
    }
    void addMissing() { queues.push_back(nullptr); }

    // owned keeps the queues alive, and queues is the host's view of them, with null holes.
    std::vector<std::unique_ptr<Queue>> owned;
    std::vector<Queue*> queues;
};

struct Applied
{
    ParamID tag;
    ParamValue value;
    bool operator==(const Applied&) const = default;
};

// Logs each callback in call order, so the order itself is compared.
struct Recorder
{
    void onParameter(ParamID tag, ParamValue value) noexcept { log.push_back({tag, value}); }
    std::vector<Applied> log;
};

// The rule, straight from its words.
std::vector<Applied> expected(const Changes& changes, int64_t first, int64_t end, int32 numSamples)
{
    // Builds the reference sequence: queues in host order with nulls skipped, and each queue's
    // points in stored order. A point is kept only when it is not refused and lies both in [0,
    // numSamples) and in [first, end).
    std::vector<Applied> out;
    for (const Queue* queue : changes.queues)
    {
        if (!queue) continue;
        for (const Point& p : queue->points)
            if (!p.refused && p.offset >= 0 && p.offset < numSamples && p.offset >= first &&
                p.offset < end)
                out.push_back({queue->id, p.value});
    }
    return out;
}

// A point value that names its queue and its place, so any mix-up shows.
ParamValue valueOf(int queue, int point)
{
    // Queue 3, point 7 gives 3.0007, which stays unique while point numbers stay below 10000; the
    // largest used here is 5999.
    return queue + point / 10000.0;
}

void sortedQueues(Changes& changes, int queues, int pointsEach)
{
    for (int q = 0; q < queues; ++q)
    {
        Queue& queue = changes.add(static_cast<ParamID>(1000 + q));
        // Spacing that differs per queue, starting before the block and running past it.
        const int step = 1 + q % 7;
        // Point j of queue q lies at -3 + j · (1 + q % 7) + q % 5, so queue 0 starts at -3 in
        // steps of 1. One point in eleven is refused, picked by (q + j) % 11.
        for (int j = 0; j < pointsEach; ++j)
            queue.points.push_back({-3 + j * step + q % 5, valueOf(q, j), (q + j) % 11 == 0});
        // A null entry follows queues 4, 13, 22 and 31.
        if (q % 9 == 4) changes.addMissing();
    }
}

void unsortedQueues(Changes& changes, int32 numSamples)
{
    Queue& backwards = changes.add(1);
    // Offsets fall by 7 from the last sample. With 100 samples only the first 15 are at 0 or
    // above; the rest are negative and never arrive.
    for (int j = 0; j < 40; ++j)
        backwards.points.push_back({numSamples - 1 - 7 * j, valueOf(1, j)});
    Queue& sorted = changes.add(2);
    // Offsets run 0 to 195 in fives; with 100 samples only the first 20 fall inside the block.
    for (int j = 0; j < 40; ++j)
        sorted.points.push_back({5 * j, valueOf(2, j)});
    // Inside one sub-block out of order, then back in an earlier one.
    Queue& zigzag = changes.add(3);
    for (int32 offset : {10, 3, 40, 33, 70, 2, 95, 64})
        zigzag.points.push_back({offset, valueOf(3, offset)});
}

void oneQueuePerSample(Changes& changes, int32 numSamples)
{
    // 6000 points, one per sample. The second queue's single point at the last sample must still
    // arrive after all of these.
    Queue& dense = changes.add(7);
    for (int32 j = 0; j < numSamples; ++j)
        dense.points.push_back({j, valueOf(7, j)});
    Queue& after = changes.add(8);
    after.points.push_back({numSamples - 1, 0.5});
}

void moreQueuesThanRoom(Changes& changes, int32 numSamples)
{
    // kQueueCapacity + 50 queues, each with one point, spread over the block by q · 13 mod
    // numSamples.
    for (int q = 0; q < ParameterQueueCursors::kQueueCapacity + 50; ++q)
        changes.add(static_cast<ParamID>(q))
            .points.push_back({(q * 13) % numSamples, valueOf(q, 0)});
}

void manySorted(Changes& changes, int32)
{
    sortedQueues(changes, 40, 60);
}

void fewSorted(Changes& changes, int32)
{
    sortedQueues(changes, 5, 30);
}

} // namespace

// Walks each case through 32-sample sub-blocks and compares each sub-block's calls with the rule.
// One cursor object serves every case, so nothing may carry over between cases.
TEST(ParameterQueueCursors, EverySubBlockGetsItsPointsInQueueThenPointOrder)
{
    constexpr int32 kSubBlock = 32;
    struct Case
    {
        const char* name;
        int32 numSamples;
        void (*fill)(Changes&, int32 numSamples);
    };
    const Case cases[] = {
        {"many_sorted_queues_across_sub_blocks", 300, manySorted},
        {"one_sub_block_partly_filled", 20, fewSorted},
        {"queues_out_of_order", 100, unsortedQueues},
        {"more_points_than_room", 6000, oneQueuePerSample},
        {"more_queues_than_room", 256, moreQueuesThanRoom},
    };
    ParameterQueueCursors cursors;
    cursors.allocate();
    Recorder recorder;
    const auto callback = ParameterCallback::bind<&Recorder::onParameter>(recorder);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Changes changes;
        c.fill(changes, c.numSamples);
        // Twice: the second block must not see anything left from the first.
        for (int block = 0; block < 2; ++block)
        {
            cursors.take(&changes, c.numSamples);
            std::size_t total = 0;
            // The last sub-block is cut at numSamples: with 20 samples the only one is [0, 20),
            // and with 300 the last is [288, 300).
            for (int32 first = 0; first < c.numSamples; first += kSubBlock)
            {
                const int64_t end = std::min(first + kSubBlock, c.numSamples);
                recorder.log.clear();
                cursors.apply(first, end, callback);
                const auto want = expected(changes, first, end, c.numSamples);
                ASSERT_EQ(recorder.log, want) << "sub-block at " << first;
                total += want.size();
            }
            // At least one point must arrive in each block, so a case cannot pass by handing out
            // nothing.
            EXPECT_GT(total, 0u);
        }
    }
}

// With numSamples at the int32 maximum and end at the int64 maximum, one call takes every point
// from offset 0 up. The offsets -3 to -1 still stay out.
TEST(ParameterQueueCursors, AFlushHandsOutEveryPointAtANonNegativeOffset)
{
    Changes changes;
    sortedQueues(changes, 6, 20);
    ParameterQueueCursors cursors;
    cursors.allocate();
    Recorder recorder;
    cursors.take(&changes, std::numeric_limits<int32>::max());
    cursors.apply(0, std::numeric_limits<int64_t>::max(),
                  ParameterCallback::bind<&Recorder::onParameter>(recorder));
    EXPECT_EQ(recorder.log, expected(changes, 0, std::numeric_limits<int64_t>::max(),
                                     std::numeric_limits<int32>::max()));
}

// Without allocate, or after release, take and apply must still keep the rule, checked on [0, 32)
// of a 64-sample block. A null changes pointer gives no calls at all.
TEST(ParameterQueueCursors, WithoutRoomOrChangesTheRuleStillHolds)
{
    Changes changes;
    unsortedQueues(changes, 64);
    Recorder recorder;
    const auto callback = ParameterCallback::bind<&Recorder::onParameter>(recorder);

    ParameterQueueCursors unallocated;
    unallocated.take(&changes, 64);
    unallocated.apply(0, 32, callback);
    EXPECT_EQ(recorder.log, expected(changes, 0, 32, 64));

    ParameterQueueCursors released;
    released.allocate();
    released.release();
    recorder.log.clear();
    released.take(&changes, 64);
    released.apply(0, 32, callback);
    EXPECT_EQ(recorder.log, expected(changes, 0, 32, 64));

    recorder.log.clear();
    released.take(nullptr, 64);
    released.apply(0, 64, callback);
    EXPECT_TRUE(recorder.log.empty());
}

TEST(ParameterQueueCursors, ABlockAllocatesNothingAndAFailedAllocateHoldsNoRoom)
{
    Changes changes;
    sortedQueues(changes, 40, 60);
    ParameterQueueCursors cursors;
    cursors.allocate();
    Recorder recorder;
    // Reserved up front, so the recorder's own pushes are not counted as allocations.
    recorder.log.reserve(4096);
    {
        // take and apply across 16 sub-blocks must make no heap allocation in this scope.
        Vantle::Test::AllocationCounter counter;
        cursors.take(&changes, 512);
        for (int32 first = 0; first < 512; first += 32)
            cursors.apply(first, first + 32,
                          ParameterCallback::bind<&Recorder::onParameter>(recorder));
        EXPECT_EQ(counter.count(), 0u);
    }

    // Fails the first, then the second, allocation inside allocate; each time bad_alloc must leave
    // allocate.
    for (std::size_t failAt : {0u, 1u})
    {
        SCOPED_TRACE(failAt);
        bool threw = false;
        bool failed = false;
        {
            Vantle::Test::AllocationFailure failure(failAt);
            try
            {
                cursors.allocate();
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            failed = failure.failed();
        }
        EXPECT_TRUE(failed);
        EXPECT_TRUE(threw);
    }
    recorder.log.clear();
    cursors.take(&changes, 512);
    cursors.apply(0, 32, ParameterCallback::bind<&Recorder::onParameter>(recorder));
    // After the failed allocate the object holds no room, yet this block must still follow the
    // rule.
    EXPECT_EQ(recorder.log, expected(changes, 0, 32, 512)) << "read from the host instead";
}
