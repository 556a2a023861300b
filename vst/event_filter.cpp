/*
 * Records the event input buses a component reports, then copies, for each sub-block, the host
 * events inside its window. It validates them against those records and the per-bus note trackers,
 * rebases their offsets and sorts the list. snapshot must run before build, or every event is
 * refused for lack of a bus.
 */
#include "vst/event_filter.h"

#include <cstdint>
#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace VstImpl
{

EventFilter::EventFilter()
    : events(owned(new EventList()))
{
}

void EventFilter::snapshot(IComponent* component)
{
    if (!component) return;
    const int32 count = component->getBusCount(kEvent, kInput);
    for (int32 i = 0; i < count; ++i)
    {
        BusInfo info{};
        if (component->getBusInfo(kEvent, kInput, i, info) != kResultOk) continue;
        // Grow all three first so a failed allocation leaves them in step.
        busInfos.reserve(busInfos.size() + 1);
        busChannelCounts.reserve(busChannelCounts.size() + 1);
        noteTrackers.reserve(noteTrackers.size() + 1);
        NoteTracker tracker;
        busInfos.push_back(info);
        busChannelCounts.push_back(info.channelCount);
        noteTrackers.push_back(std::move(tracker));
    }
}

EventList& EventFilter::build(IEventList* hostEvents, int32 offset, int32 count) noexcept
{
    events->clear();
    if (!hostEvents) return *events;

    // 64-bit so an absurd host block length cannot overflow the window.
    const int64_t windowStart = offset;
    const int64_t windowEnd = windowStart + count;
    const int32 hostCount = hostEvents->getEventCount();
    for (int32 i = 0; i < hostCount; ++i)
    {
        Event event{};
        if (hostEvents->getEvent(i, event) != kResultOk) continue;
        // The window is half-open: with offset 32 and count 32, offsets 32 through 63 pass and 64
        // belongs to the next sub-block.
        if (event.sampleOffset < windowStart || event.sampleOffset >= windowEnd) continue;
        if (!validate(event)) continue;
        // An event at host offset 40 in that window reaches the engine at offset 8.
        event.sampleOffset -= offset;
        events->addEvent(event);
    }
    events->sort();
    return *events;
}

bool EventFilter::validate(Event& event) noexcept
{
    // Casting to unsigned turns a negative bus index into a huge one, so this one comparison
    // refuses both negative and too-large indices.
    const auto bus = static_cast<uint32_t>(event.busIndex);
    if (bus >= busInfos.size()) return false;

    switch (event.type)
    {
    case Event::kNoteOnEvent:
        return noteTrackers[bus].addNote({event.noteOn.pitch, event.noteOn.channel, -1});
    case Event::kNoteOffEvent:
        return noteTrackers[bus].removeNote({event.noteOff.pitch, event.noteOff.channel, -1});
    case Event::kPolyPressureEvent:
    {
        auto& pressure = event.polyPressure;
        // A channel at or past the bus's channel count refuses the event, while the pitch is
        // clamped into 0..127 rather than refused.
        if (pressure.channel >= busChannelCounts[bus]) return false;
        if (pressure.pitch < 0) pressure.pitch = 0;
        if (pressure.pitch > 127) pressure.pitch = 127;
        // Comparisons leave a NaN pressure as it came.
        if (pressure.pressure < 0.f) pressure.pressure = 0.f;
        if (pressure.pressure > 1.f) pressure.pressure = 1.f;
        return true;
    }
    default:
        return true;
    }
}

} // namespace VstImpl
