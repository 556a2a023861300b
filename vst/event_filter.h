#pragma once

// Picks the host events of one sub-block, checks each against the
// component's event input buses and the notes sounding on them, clamps what
// can be clamped, and lists the survivors relative to the sub-block, sorted
// by offset. Events it refuses never reach the engine.
//
// Threads: snapshot on the UI thread during initialize; build and validate on
// the audio thread, where they allocate nothing within the reserved room of
// the event list and the note trackers.

#include "vst/event_list.h"
#include "vst/note_tracker.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstevents.h"

#include <cstddef>
#include <vector>

namespace VstImpl
{

class EventFilter
{
public:
    // Creates the empty event list. May throw on allocation. [ui]
    EventFilter();
    EventFilter(const EventFilter&) = delete;
    EventFilter& operator=(const EventFilter&) = delete;

    // Appends the description, channel count and a fresh note tracker of
    // every event input bus the component reports; null does nothing. Entries
    // already held stay in front. May throw on allocation. [ui]
    void snapshot(Steinberg::Vst::IComponent* component);

    // The events of hostEvents whose sampleOffset lies in
    // [offset, offset + count), validated in the host's order, with offset
    // subtracted, sorted by sampleOffset. The list is reused: valid until the
    // next build. [audio]
    EventList& build(Steinberg::Vst::IEventList* hostEvents, Steinberg::int32 offset,
                     Steinberg::int32 count) noexcept;

    // Accepts or refuses one event and keeps the note record: a note-on must
    // fit its bus's tracker, a note-off must match a recorded note-on, poly
    // pressure must name a channel of its bus and gets its pitch and pressure
    // clamped. Other types pass unchanged. [audio]
    bool validate(Steinberg::Vst::Event& event) noexcept;

    std::size_t busCount() const noexcept { return busInfos.size(); }
    EventList& eventList() noexcept { return *events; }

private:
    std::vector<Steinberg::Vst::BusInfo> busInfos;
    std::vector<Steinberg::int32> busChannelCounts;
    std::vector<NoteTracker> noteTrackers;
    Steinberg::IPtr<EventList> events;
};

} // namespace VstImpl
