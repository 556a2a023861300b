#pragma once

// The host's IEventList for one block: events in the order added, with a way
// to make chosen entries fail as a misbehaving host's would.

#include "tests/support/vst/host_object.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <set>
#include <vector>

namespace Vantle::Test
{

class HostEventList : public HostObject<Steinberg::Vst::IEventList>
{
public:
    Steinberg::int32 PLUGIN_API getEventCount() override;
    // kInvalidArgument outside 0..count-1, kResultFalse for a failed index.
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index,
                                           Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    void add(const Steinberg::Vst::Event& e) { events.push_back(e); }
    void clear();
    void failEventAt(Steinberg::int32 index) { failing.insert(index); }
    const std::vector<Steinberg::Vst::Event>& all() const { return events; }

private:
    std::vector<Steinberg::Vst::Event> events;
    std::set<Steinberg::int32> failing;
};

// Events as a host sends them; busIndex 0, ppqPosition 0, flags kIsLive.
Steinberg::Vst::Event noteOnEvent(Steinberg::int32 sampleOffset, Steinberg::int16 pitch,
                                  float velocity = 0.8f, Steinberg::int16 channel = 0,
                                  Steinberg::int32 noteId = -1);
Steinberg::Vst::Event noteOffEvent(Steinberg::int32 sampleOffset, Steinberg::int16 pitch,
                                   float velocity = 0.f, Steinberg::int16 channel = 0,
                                   Steinberg::int32 noteId = -1);
Steinberg::Vst::Event polyPressureEvent(Steinberg::int32 sampleOffset, Steinberg::int16 pitch,
                                        float pressure, Steinberg::int16 channel = 0,
                                        Steinberg::int32 noteId = -1);

} // namespace Vantle::Test
