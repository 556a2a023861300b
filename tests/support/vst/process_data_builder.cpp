/*
 * Builds one host block. The constructor sizes each bus's channel vectors to capacity, points
 * AudioBusBuffers at them and fills in ProcessData. The with methods attach or detach the context,
 * events and parameter changes, and advanceTransport moves the context on between process calls.
 */
#include "tests/support/vst/process_data_builder.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::Test
{

ProcessDataBuilder::ProcessDataBuilder(int32 maxSamples, int32 outputChannels, int32 inputChannels)
    : capacity(std::max(maxSamples, int32(0)))
{
    setUpBus(outputBus, outputChannels);
    setUpBus(inputBus, inputChannels);
    processData.processMode = kRealtime;
    processData.symbolicSampleSize = kSample32;
    processData.numSamples = capacity;
    processData.numOutputs = outputChannels > 0 ? 1 : 0;
    processData.outputs = outputChannels > 0 ? &outputBus.buffers : nullptr;
    processData.numInputs = inputChannels > 0 ? 1 : 0;
    processData.inputs = inputChannels > 0 ? &inputBus.buffers : nullptr;
}

void ProcessDataBuilder::setUpBus(Bus& bus, int32 channels)
{
    channels = std::max(channels, int32(0));
    // The channel vectors are sized once here and never resized, so the raw pointers collected
    // below stay valid for the builder's life.
    bus.channels.assign(static_cast<size_t>(channels),
                        std::vector<float>(static_cast<size_t>(capacity), 0.f));
    for (auto& channel : bus.channels)
        bus.pointers.push_back(channel.data());
    bus.buffers.numChannels = channels;
    bus.buffers.silenceFlags = 0;
    // With no channels the bus gets a null buffer array instead of a pointer into an empty vector.
    bus.buffers.channelBuffers32 = bus.pointers.empty() ? nullptr : bus.pointers.data();
}

ProcessDataBuilder& ProcessDataBuilder::setNumSamples(int32 numSamples)
{
    // Only the upper end is capped: 4096 on a 512-sample builder becomes 512, while 0 or -1 pass
    // through.
    processData.numSamples = std::min(numSamples, capacity);
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::withContext(double sampleRate, double tempo,
                                                    double projectTimeMusic)
{
    // Replaces any earlier state flags; projectTimeSamples is left as it was.
    processContext.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                           ProcessContext::kProjectTimeMusicValid;
    processContext.sampleRate = sampleRate;
    processContext.tempo = tempo;
    processContext.projectTimeMusic = projectTimeMusic;
    processData.processContext = &processContext;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::withoutContext()
{
    processData.processContext = nullptr;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::withEvents(IEventList* events)
{
    processData.inputEvents = events;
    return *this;
}

ProcessDataBuilder& ProcessDataBuilder::withParameterChanges(IParameterChanges* changes)
{
    processData.inputParameterChanges = changes;
    return *this;
}

void ProcessDataBuilder::advanceTransport()
{
    // A negative block length advances nothing.
    const int32 samples = std::max(processData.numSamples, int32(0));
    processContext.projectTimeSamples += samples;
    // Without a sample rate only the sample position moves. Otherwise quarter notes advance by
    // samples * tempo / (60 * rate), so 512 samples at 120 bpm and 48000 Hz adds about 0.0213.
    if (processContext.sampleRate > 0.0)
        processContext.projectTimeMusic +=
            samples * processContext.tempo / (60.0 * processContext.sampleRate);
}

std::span<float> ProcessDataBuilder::output(int32 channel)
{
    // at throws std::out_of_range for a channel the bus lacks.
    return outputBus.channels.at(static_cast<size_t>(channel));
}

std::span<float> ProcessDataBuilder::input(int32 channel)
{
    return inputBus.channels.at(static_cast<size_t>(channel));
}

void ProcessDataBuilder::fillOutputs(float value)
{
    // Fills each whole buffer up to capacity, not only the current numSamples.
    for (auto& channel : outputBus.channels)
        std::fill(channel.begin(), channel.end(), value);
}

} // namespace Vantle::Test
