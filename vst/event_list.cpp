#include "vst/event_list.h"

#include <algorithm>

using namespace Steinberg;
using Steinberg::Vst::Event;

namespace VstImpl
{

namespace
{

// Up to this length an insertion sort beats anything cleverer, and hosts
// usually deliver their events in order already.
constexpr std::size_t kRunLength = 32;

bool earlier(const Event& a, const Event& b) noexcept
{
    return a.sampleOffset < b.sampleOffset;
}

// Stable: an event only moves past events of strictly greater offset.
void insertionSort(Event* first, Event* last) noexcept
{
    for (Event* i = first + 1; i < last; ++i)
    {
        const Event moving = *i;
        Event* j = i;
        while (j > first && earlier(moving, j[-1]))
        {
            *j = j[-1];
            --j;
        }
        *j = moving;
    }
}

} // namespace

EventList::EventList()
{
    events.reserve(kReservedEvents);
    scratch.reserve(kReservedEvents);
}

tresult PLUGIN_API EventList::queryInterface(const TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, Vst::IEventList::iid))
    {
        addRef();
        *obj = static_cast<Vst::IEventList*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API EventList::addRef()
{
    return static_cast<uint32>(++refCount);
}

uint32 PLUGIN_API EventList::release()
{
    const int32 count = --refCount;
    if (count == 0) delete this;
    return static_cast<uint32>(count);
}

int32 PLUGIN_API EventList::getEventCount()
{
    return static_cast<int32>(events.size());
}

tresult PLUGIN_API EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || static_cast<std::size_t>(index) >= events.size()) return kInvalidArgument;
    e = events[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Event& e)
{
    try
    {
        events.push_back(e);
    }
    catch (...)
    {
        // Only past the reserved room, when memory has run out: the event is
        // dropped rather than ending the host.
        return kOutOfMemory;
    }
    return kResultOk;
}

void EventList::clear() noexcept
{
    events.clear();
}

void EventList::sort() noexcept
{
    const std::size_t n = events.size();
    if (n < 2 || std::is_sorted(events.begin(), events.end(), earlier)) return;

    Event* const data = events.data();
    // Past the reserved merge space a whole-list insertion sort stays
    // allocation-free; only a host sending thousands of unordered events in
    // 32 samples pays for it.
    if (n > scratch.capacity())
    {
        insertionSort(data, data + n);
        return;
    }
    for (std::size_t start = 0; start < n; start += kRunLength)
        insertionSort(data + start, data + std::min(start + kRunLength, n));
    if (n <= kRunLength) return;

    // Bottom-up merge of the sorted runs; std::merge takes from the left run
    // on ties, which keeps equal offsets in the order they were added.
    scratch.resize(n);
    Event* from = data;
    Event* to = scratch.data();
    for (std::size_t width = kRunLength; width < n; width *= 2)
    {
        for (std::size_t low = 0; low < n; low += 2 * width)
        {
            const std::size_t mid = std::min(low + width, n);
            const std::size_t high = std::min(low + 2 * width, n);
            std::merge(from + low, from + mid, from + mid, from + high, to + low, earlier);
        }
        std::swap(from, to);
    }
    if (from != data) std::copy(from, from + n, data);
}

} // namespace VstImpl
