#pragma once

// Plays a performance through a started plug-in instance block by block, as a DAW's audio
// thread does: each block gets the note events and parameter points that fall into it at
// their sample offsets, and a ProcessContext from the tempo map (playing, tempo, time
// signature, musical position, bar start).

#include "tools/host/performance.h"
#include "tools/host/plugin_instance.h"
#include "tools/vsthost/host_event_list.h"
#include "tools/vsthost/host_parameter_changes.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantle::Host
{

// A performance resolved against one instance at one rate: sample positions, note ids,
// controllers turned into parameter changes through the controller's IMidiMapping (a
// controller nothing is mapped to is dropped, as a DAW drops it), parameters by tag.
struct Schedule
{
    struct TimedEvent
    {
        int64_t sample;
        Steinberg::Vst::Event event;
    };
    struct TimedChange
    {
        int64_t sample;
        Steinberg::Vst::ParamID tag;
        double value;
    };

    // A Sweep in samples: a point at every multiple of every, periodSamples for 0 to 1 and back.
    struct TimedSweep
    {
        Steinberg::Vst::ParamID tag;
        int64_t every;
        int64_t periodSamples;
    };

    std::vector<TimedEvent> events;   // in sample order
    std::vector<TimedChange> changes; // in sample order
    std::vector<TimedSweep> sweeps;
    std::vector<TempoChange> tempo;
    int unmappedControllers = 0;
};

// Null with a message when a parameter name or value is not the plug-in's. A parameter named
// by its decimal tag takes a normalized value; by name, a value as the controller shows it.
// Parameters set at the very start are shown to the controller too, as a DAW's mixer would.
std::optional<Schedule> makeSchedule(const Performance& performance, PluginInstance& instance,
                                     double sampleRate, std::string& error);

class BlockRenderer
{
public:
    BlockRenderer(PluginInstance& instance, Schedule schedule, double sampleRate,
                  Steinberg::int32 maxBlock, Steinberg::int32 processMode);
    // Its ProcessData points into the object itself: a copy would play through the original's
    // buffers.
    BlockRenderer(const BlockRenderer&) = delete;
    BlockRenderer& operator=(const BlockRenderer&) = delete;

    // The next n frames (at most maxBlock) into left and right, or into scratch buffers
    // when they are null. False when the plug-in refused the block.
    bool render(float* left, float* right, Steinberg::int32 n);

    int64_t position() const { return positionSamples; }

private:
    void fillBlock(Steinberg::int32 n);
    void addSweepPoints(int64_t end);

    PluginInstance& instance;
    Schedule schedule;
    double sampleRate;
    Steinberg::int32 maxBlock;
    std::size_t nextEvent = 0;
    std::size_t nextChange = 0;
    int64_t positionSamples = 0;

    Steinberg::IPtr<VstHost::HostEventList> events = Steinberg::owned(new VstHost::HostEventList);
    Steinberg::IPtr<VstHost::HostParameterChanges> changes =
        Steinberg::owned(new VstHost::HostParameterChanges);
    Steinberg::IPtr<VstHost::HostParameterChanges> outputChanges =
        Steinberg::owned(new VstHost::HostParameterChanges);
    std::vector<float> scratchLeft;
    std::vector<float> scratchRight;
    float* channels[2] = {nullptr, nullptr};
    Steinberg::Vst::AudioBusBuffers outputBus{};
    Steinberg::Vst::ProcessContext context{};
    Steinberg::Vst::ProcessData data{};
};

} // namespace Vantle::Host
