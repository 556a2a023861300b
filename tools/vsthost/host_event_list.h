#pragma once

// The host's IEventList for one block: the events in the order added, with a way to make
// chosen entries fail as a misbehaving host's would. Room is reserved up front so a block
// with a usual number of events does not allocate. [ui for filling, audio for reading]

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <set>
#include <vector>

namespace Vantle::VstHost
{

class HostEventList : public HostObject<Steinberg::Vst::IEventList>
{
public:
    HostEventList() { events.reserve(512); }

    Steinberg::int32 PLUGIN_API getEventCount() override;
    // kInvalidArgument outside 0..count-1, kResultFalse for a failed index.
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index,
                                           Steinberg::Vst::Event& e) override;
    // kOutOfMemory when the list cannot grow.
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    void add(const Steinberg::Vst::Event& e) { events.push_back(e); }
    // Drops the events and the failures.
    void clear();
    void failEventAt(Steinberg::int32 index) { failing.insert(index); }

private:
    std::vector<Steinberg::Vst::Event> events;
    std::set<Steinberg::int32> failing;
};

// Events as a host sends them: busIndex 0, ppqPosition 0, flags kIsLive.
Steinberg::Vst::Event noteOnEvent(Steinberg::int32 sampleOffset, Steinberg::int16 pitch,
                                  float velocity = 0.8f, Steinberg::int16 channel = 0,
                                  Steinberg::int32 noteId = -1);
Steinberg::Vst::Event noteOffEvent(Steinberg::int32 sampleOffset, Steinberg::int16 pitch,
                                   float velocity = 0.f, Steinberg::int16 channel = 0,
                                   Steinberg::int32 noteId = -1);
Steinberg::Vst::Event polyPressureEvent(Steinberg::int32 sampleOffset, Steinberg::int16 pitch,
                                        float pressure, Steinberg::int16 channel = 0,
                                        Steinberg::int32 noteId = -1);

} // namespace Vantle::VstHost
