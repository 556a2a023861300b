/*
 * A plug-in IComponent double whose only real answers are bus counts and bus infos, kept in four
 * lists chosen by media type and direction. The add methods return the object, so a layout reads
 * as one chained expression. failBusInfo marks a slot and index pair that getBusInfo then refuses,
 * while getBusCount still counts that bus. initialize, terminate and setActive answer kResultOk,
 * and the other interface calls answer kNotImplemented.
 */
#pragma once

// A plug-in IComponent that only describes buses, so the process adapter and
// the event filter can be set up as the audio component would set them up.
// Chosen getBusInfo indices can be made to fail.

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/vst/ivstcomponent.h"

#include <set>
#include <utility>
#include <vector>

namespace Vantle::Test
{

class BusComponentDouble : public VstHost::HostObject<Steinberg::Vst::IComponent>
{
public:
    using BusInfo = Steinberg::Vst::BusInfo;

    BusComponentDouble& addAudioOutput(Steinberg::int32 channels)
    {
        return add(Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, channels);
    }
    BusComponentDouble& addAudioInput(Steinberg::int32 channels)
    {
        return add(Steinberg::Vst::kAudio, Steinberg::Vst::kInput, channels);
    }
    BusComponentDouble& addEventInput(Steinberg::int32 channels)
    {
        return add(Steinberg::Vst::kEvent, Steinberg::Vst::kInput, channels);
    }
    // getBusInfo of that bus answers kResultFalse.
    void failBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                     Steinberg::int32 index)
    {
        // Keyed by the same slot getBusInfo uses; marking the same bus twice is kept once by the
        // set.
        failing.insert({slot(type, dir), index});
    }

    Steinberg::int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type,
                                            Steinberg::Vst::BusDirection dir) override
    {
        // As slot maps them, any type other than kEvent counts as audio and any direction other
        // than kOutput as input.
        return static_cast<Steinberg::int32>(buses[slot(type, dir)].size());
    }
    Steinberg::tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type,
                                             Steinberg::Vst::BusDirection dir,
                                             Steinberg::int32 index, BusInfo& info) override
    {
        const auto& list = buses[slot(type, dir)];
        // The range check comes first so the list is never indexed out of bounds; an index in
        // range but marked failing is refused in the same way.
        if (index < 0 || index >= static_cast<Steinberg::int32>(list.size()) ||
            failing.count({slot(type, dir), index}))
            return Steinberg::kResultFalse;
        // The whole stored BusInfo is copied, including the name that add left zeroed.
        info = list[static_cast<size_t>(index)];
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown*) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API terminate() override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API getControllerClassId(Steinberg::TUID) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo&,
                                                 Steinberg::Vst::RoutingInfo&) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType,
                                              Steinberg::Vst::BusDirection, Steinberg::int32,
                                              Steinberg::TBool) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream*) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream*) override
    {
        return Steinberg::kNotImplemented;
    }

private:
    static int slot(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir)
    {
        // Audio input is 0, event input 1, audio output 2, event output 3, so for example an event
        // output lands in buses[3].
        return (dir == Steinberg::Vst::kOutput ? 2 : 0) + (type == Steinberg::Vst::kEvent ? 1 : 0);
    }

    BusComponentDouble& add(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                            Steinberg::int32 channels)
    {
        // Value-initialised so the name and every field not set below are zero; each bus added is
        // a main bus and active by default.
        BusInfo info{};
        info.mediaType = type;
        info.direction = dir;
        info.channelCount = channels;
        info.busType = Steinberg::Vst::kMain;
        info.flags = BusInfo::kDefaultActive;
        buses[slot(type, dir)].push_back(info);
        return *this;
    }

    // One list per slot; a bus's position in its list is the index getBusInfo takes.
    std::vector<BusInfo> buses[4];
    // Pairs of slot and bus index that getBusInfo refuses.
    std::set<std::pair<int, Steinberg::int32>> failing;
};

// The instrument's layout: "Event In 1" with 16 channels, one stereo output.
inline void addInstrumentBuses(BusComponentDouble& component)
{
    // Fills slots 1 and 2 with one bus each and leaves audio input empty.
    component.addEventInput(16).addAudioOutput(2);
}

} // namespace Vantle::Test
