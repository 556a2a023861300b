#pragma once

// The host's IEventList for one block: the events in the order added. Room is reserved up
// front so a block with a usual number of events does not allocate. [audio for reading]

#include "tools/host/host_object.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

namespace Vantle::Host
{

class EventList : public HostObject<Steinberg::Vst::IEventList>
{
public:
    EventList() { events.reserve(512); }

    Steinberg::int32 PLUGIN_API getEventCount() override
    {
        return static_cast<Steinberg::int32>(events.size());
    }
    // kInvalidArgument outside 0..count-1.
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index,
                                           Steinberg::Vst::Event& e) override
    {
        if (index < 0 || index >= getEventCount()) return Steinberg::kInvalidArgument;
        e = events[static_cast<std::size_t>(index)];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override
    {
        events.push_back(e);
        return Steinberg::kResultOk;
    }

    void clear() { events.clear(); }

private:
    std::vector<Steinberg::Vst::Event> events;
};

} // namespace Vantle::Host
