#pragma once

// The limits within which the audio thread promises to allocate nothing: every
// sub-block accepts at most EventList::kReservedEvents events, and the event
// bus's note tracker holds at most NoteTracker::kReservedNotes records. Beyond
// them the event filter's vectors may grow.
//
// follow() takes one call's host events the way the event filter does (windows
// of kSubBlockSize samples in time order, the host's order within each, the
// filter's checks for the one bus of 16 channels) and keeps a record of its own
// of the notes sounding. It is a model, not the filter, so a fault in the
// plug-in's bookkeeping cannot excuse an allocation it causes.

#include "vst/event_list.h"
#include "vst/note_tracker.h"
#include "vst/process_data_adapter.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace Vantle::Test
{

class EventFilterLimits
{
public:
    // True when the call of numSamples samples stays within both limits.
    bool follow(Steinberg::Vst::IEventList& events, Steinberg::int32 numSamples)
    {
        constexpr Steinberg::int32 kWindow = VstImpl::ProcessDataAdapter::kSubBlockSize;
        const Steinberg::int32 count = events.getEventCount();
        bool within = true;
        // A call of no samples is a parameter flush: the filter sees none of its events.
        for (Steinberg::int32 start = 0; start < numSamples; start += kWindow)
        {
            const Steinberg::int32 end = std::min(start + kWindow, numSamples);
            std::size_t accepted = 0;
            for (Steinberg::int32 i = 0; i < count; ++i)
            {
                Steinberg::Vst::Event e{};
                if (events.getEvent(i, e) != Steinberg::kResultOk) continue;
                if (e.sampleOffset < start || e.sampleOffset >= end || !accept(e)) continue;
                ++accepted;
                within = within && recorded <= VstImpl::NoteTracker::kReservedNotes;
            }
            within = within && accepted <= VstImpl::EventList::kReservedEvents;
        }
        return within;
    }

private:
    static constexpr std::size_t kChannels = 16;
    static constexpr std::size_t kPitches = 128;

    // A channel and pitch the tracker can hold; negatives read as unsigned fail.
    static bool isKey(Steinberg::int16 channel, Steinberg::int16 pitch)
    {
        return static_cast<std::uint16_t>(channel) < kChannels &&
               static_cast<std::uint16_t>(pitch) < kPitches;
    }

    bool accept(const Steinberg::Vst::Event& e)
    {
        if (e.busIndex != 0) return false;
        switch (e.type)
        {
        case Steinberg::Vst::Event::kNoteOnEvent:
            if (!isKey(e.noteOn.channel, e.noteOn.pitch)) return false;
            ++sounding[static_cast<std::uint16_t>(e.noteOn.channel)]
                      [static_cast<std::uint16_t>(e.noteOn.pitch)];
            ++recorded;
            return true;
        case Steinberg::Vst::Event::kNoteOffEvent:
        {
            if (!isKey(e.noteOff.channel, e.noteOff.pitch)) return false;
            int& count = sounding[static_cast<std::uint16_t>(e.noteOff.channel)]
                                 [static_cast<std::uint16_t>(e.noteOff.pitch)];
            if (count == 0) return false;
            --count;
            --recorded;
            return true;
        }
        case Steinberg::Vst::Event::kPolyPressureEvent:
            return e.polyPressure.channel < static_cast<Steinberg::int16>(kChannels);
        default:
            return true;
        }
    }

    std::array<std::array<int, kPitches>, kChannels> sounding{};
    std::size_t recorded = 0;
};

} // namespace Vantle::Test
