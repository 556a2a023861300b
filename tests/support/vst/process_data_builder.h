#pragma once

// A host block: ProcessData with one output bus of N channels (and optionally
// one input bus), buffers owned here, a ProcessContext and the block's event
// list and parameter changes. Not copyable: the ProcessData points into it.

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <span>
#include <vector>

namespace Vantle::Test
{

class ProcessDataBuilder
{
public:
    // 32-bit realtime processing; numSamples starts at maxSamples. A channel
    // count of 0 leaves that side without a bus (numInputs / numOutputs 0).
    explicit ProcessDataBuilder(Steinberg::int32 maxSamples, Steinberg::int32 outputChannels = 2,
                                Steinberg::int32 inputChannels = 0);
    ProcessDataBuilder(const ProcessDataBuilder&) = delete;
    ProcessDataBuilder& operator=(const ProcessDataBuilder&) = delete;

    Steinberg::Vst::ProcessData& data() { return processData; }
    Steinberg::Vst::ProcessContext& context() { return processContext; }

    // Counts above the buffers' size are cut to it; zero and negative counts
    // pass unchanged so a test can send them.
    ProcessDataBuilder& setNumSamples(Steinberg::int32 numSamples);
    // Attaches the context: playing, with valid tempo and musical position.
    ProcessDataBuilder& withContext(double sampleRate, double tempo, double projectTimeMusic);
    ProcessDataBuilder& withoutContext();
    ProcessDataBuilder& withEvents(Steinberg::Vst::IEventList* events);
    ProcessDataBuilder& withParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    // Moves the context's sample and musical positions past the current block,
    // as a playing host does between blocks.
    void advanceTransport();

    std::span<float> output(Steinberg::int32 channel);
    std::span<float> input(Steinberg::int32 channel);
    void fillOutputs(float value);
    Steinberg::int32 maxSamples() const { return capacity; }

private:
    struct Bus
    {
        std::vector<std::vector<float>> channels;
        std::vector<float*> pointers;
        Steinberg::Vst::AudioBusBuffers buffers;
    };

    void setUpBus(Bus& bus, Steinberg::int32 channels);

    Steinberg::int32 capacity;
    Bus outputBus;
    Bus inputBus;
    Steinberg::Vst::ProcessContext processContext{};
    Steinberg::Vst::ProcessData processData;
};

} // namespace Vantle::Test
