// The sub-block event list: host-visible reference counting, bounds, reuse
// without allocation and an order that keeps events of one sample as added.

#include "vst/event_list.h"

#include "tests/support/allocation_counter.h"

#include "pluginterfaces/vst/ivstcomponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VstImpl::EventList;

namespace
{

// The note id records the order of adding, so stability can be read back.
Event tagged(int32 sampleOffset, int32 order)
{
    Event e{};
    e.sampleOffset = sampleOffset;
    e.type = Event::kNoteOnEvent;
    e.noteOn.noteId = order;
    return e;
}

// Holds the list from new and releases it on destruction; the reference counts checked below
// include the one from creation.
struct ListHandle
{
    EventList* list = new EventList();
    ~ListHandle() { list->release(); }
};

} // namespace

TEST(EventList, QueryInterfaceAndReferenceCount)
{
    ListHandle h;
    void* obj = nullptr;
    ASSERT_EQ(h.list->queryInterface(IEventList::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IEventList*>(h.list));
    ASSERT_EQ(h.list->queryInterface(FUnknown::iid, &obj), kResultOk);
    // One reference from creation plus one from each successful queryInterface makes 3, so addRef
    // gives 4; the three releases bring it back to the handle's own reference.
    EXPECT_EQ(h.list->addRef(), 4u);
    EXPECT_EQ(h.list->release(), 3u);
    EXPECT_EQ(h.list->release(), 2u);
    EXPECT_EQ(h.list->release(), 1u);

    // Set to a non-null value first so the test shows that a failed query writes nullptr.
    obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(h.list->queryInterface(IComponent::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(h.list->queryInterface(IEventList::iid, nullptr), kInvalidArgument);
}

TEST(EventList, GetEventOutsideTheListLeavesTheEventAlone)
{
    ListHandle h;
    Event e = tagged(3, 1);
    h.list->addEvent(e);
    // Prefilled with 99 so an untouched event can be told from one that was overwritten.
    Event out = tagged(99, 99);
    // Before the start, one past the last event and far beyond it.
    for (int32 index : {-1, 1, 1000})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(h.list->getEvent(index, out), kInvalidArgument);
        EXPECT_EQ(out.sampleOffset, 99);
    }
    ASSERT_EQ(h.list->getEvent(0, out), kResultOk);
    EXPECT_EQ(out.sampleOffset, 3);
}

TEST(EventList, SortsByOffsetKeepingEqualOffsetsInAddedOrder)
{
    struct Case
    {
        const char* name;
        int32 count;
        int32 distinctOffsets;
    };
    // One insertion-sorted run, several merged runs, and more events than
    // the reserved merge space.
    constexpr Case kCases[] = {{"single_run", 20, 4},
                               {"merged_runs", 300, 7},
                               {"all_equal_many", 100, 1},
                               {"beyond_reserved", 2500, 32}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ListHandle h;
        std::vector<Event> added;
        // A fixed seed and linear congruential steps give the same pseudo-random offsets on every
        // run; the upper bits, taken modulo the number of distinct offsets, pick each offset.
        uint32_t seed = 12345;
        for (int32 i = 0; i < c.count; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            added.push_back(tagged(static_cast<int32>((seed >> 16) % c.distinctOffsets), i));
            h.list->addEvent(added.back());
        }
        h.list->sort();

        // stable_sort by offset alone gives the expected order, since equal offsets keep their
        // adding order.
        std::stable_sort(added.begin(), added.end(),
                         [](const Event& a, const Event& b)
                         { return a.sampleOffset < b.sampleOffset; });
        ASSERT_EQ(h.list->getEventCount(), c.count);
        for (int32 i = 0; i < c.count; ++i)
        {
            Event e{};
            h.list->getEvent(i, e);
            ASSERT_EQ(e.sampleOffset, added[static_cast<size_t>(i)].sampleOffset) << i;
            // Matching note ids prove that equal offsets kept the order in which they were added.
            ASSERT_EQ(e.noteOn.noteId, added[static_cast<size_t>(i)].noteOn.noteId) << i;
        }
    }
}

TEST(EventList, RefillingAndSortingAFullListAllocatesNothing)
{
    ListHandle h;
    std::vector<Event> reversed;
    // Offsets run from kReservedEvents down to 1, the reverse of sorted order.
    for (int32 i = 0; i < static_cast<int32>(EventList::kReservedEvents); ++i)
        reversed.push_back(tagged(static_cast<int32>(EventList::kReservedEvents) - i, i));

    Vantle::Test::AllocationCounter counter;
    // The second round shows that clear keeps the space, so refilling and sorting again allocate
    // nothing.
    for (int round = 0; round < 2; ++round)
    {
        h.list->clear();
        for (auto& e : reversed)
            h.list->addEvent(e);
        h.list->sort();
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(h.list->getEventCount(), static_cast<int32>(EventList::kReservedEvents));
    Event first{};
    h.list->getEvent(0, first);
    // The last event added has offset kReservedEvents - (kReservedEvents - 1) = 1, the smallest,
    // so it sorts first.
    EXPECT_EQ(first.sampleOffset, 1);
}
