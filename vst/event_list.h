#pragma once

// The events of one sub-block, filtered and sorted by sample offset. One list
// is created with the process adapter (on the UI thread) and refilled for
// every sub-block on the audio thread; it allocates nothing there as long as
// a sub-block holds at most kReservedEvents events.

#include "pluginterfaces/vst/ivstevents.h"

#include <atomic>
#include <cstddef>
#include <vector>

namespace VstImpl
{

class EventList final : public Steinberg::Vst::IEventList
{
public:
    static constexpr std::size_t kReservedEvents = 2048;

    // Starts with one reference held by the caller. May throw on allocation.
    EventList();
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    // FUnknown
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IEventList [audio]
    Steinberg::int32 PLUGIN_API getEventCount() override;
    // kInvalidArgument for an index outside 0..count-1; e is then untouched.
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index,
                                           Steinberg::Vst::Event& e) override;
    // Appends a copy; past the reserved room the list grows (an allocation),
    // and kOutOfMemory drops the event when it cannot.
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    // Empties the list and keeps its room. [audio]
    void clear() noexcept;
    // Ascending sampleOffset; events of equal offset keep the order they were
    // added in, whatever their number, so a note-off followed by a note-on of
    // the same key at one sample never turns into a stuck note. [audio]
    void sort() noexcept;

    const Steinberg::Vst::Event* begin() const noexcept { return events.data(); }
    const Steinberg::Vst::Event* end() const noexcept { return events.data() + events.size(); }
    std::size_t size() const noexcept { return events.size(); }

private:
    // Only release() may destroy the object.
    ~EventList() = default;

    std::atomic<Steinberg::int32> refCount{1};
    std::vector<Steinberg::Vst::Event> events;
    // Merge space for lists longer than one insertion-sorted run.
    std::vector<Steinberg::Vst::Event> scratch;
};

} // namespace VstImpl
