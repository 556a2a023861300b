#include "vst/process_data_adapter.h"

#include "audiocore/bus_channel.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace AudioCore = Tolvek::AudioCore;

namespace VstImpl
{

namespace
{

int32_t clampCount(int32_t value, int32_t limit) noexcept
{
    return std::clamp(value, int32_t{0}, limit);
}

int32_t busCount(const std::vector<AudioBusBuffers>& buses) noexcept
{
    return static_cast<int32_t>(buses.size());
}

} // namespace

void ProcessDataAdapter::setup(IComponent* component)
{
    // A component's event buses never change once made, and hosts cycle
    // terminate/initialize: a second snapshot would append a phantom copy of
    // every bus, so only the first one with buses is taken.
    if (filter.busCount() == 0) filter.snapshot(component);
    engineData.numSamples = kSubBlockSize;
    allocateBuffers(component);
    try
    {
        parameterPoints.allocate();
    }
    catch (...)
    {
        release();
        throw;
    }
}

void ProcessDataAdapter::release() noexcept
{
    prepared = false;
    engineData.outputs = engineData.inputs = nullptr;
    engineData.numOutputs = engineData.numInputs = 0;
    // Swapped with empty ones so the memory goes, not only the elements.
    std::vector<AudioBusBuffers>().swap(outputBuses);
    std::vector<AudioBusBuffers>().swap(inputBuses);
    std::vector<AudioCore::BusBuffer>().swap(outputBuffers);
    std::vector<AudioCore::BusBuffer>().swap(inputBuffers);
    parameterPoints.release();
}

void ProcessDataAdapter::allocateBuffers(IComponent* component)
{
    release();
    if (!component) return;

    // Built aside and taken over only when every allocation succeeded.
    auto allocateSide = [&](BusDirection direction, std::vector<AudioCore::BusBuffer>& buffers,
                            std::vector<AudioBusBuffers>& records)
    {
        const int32_t buses = std::max(component->getBusCount(kAudio, direction), int32_t{0});
        std::vector<AudioCore::BusBuffer> made(static_cast<std::size_t>(buses));
        std::size_t next = 0;
        for (int32_t i = 0; i < buses; ++i)
        {
            BusInfo info{};
            if (component->getBusInfo(kAudio, direction, i, info) != kResultOk) continue;
            made[next++] = AudioCore::BusBuffer(kChannelsPerBus, engineData.numSamples);
        }
        std::vector<AudioBusBuffers> views;
        views.reserve(made.size());
        for (const auto& buffer : made)
            views.push_back(buffer.bus());
        buffers = std::move(made);
        records = std::move(views);
    };

    std::vector<AudioCore::BusBuffer> outputs, inputs;
    std::vector<AudioBusBuffers> outputRecords, inputRecords;
    allocateSide(kOutput, outputs, outputRecords);
    allocateSide(kInput, inputs, inputRecords);

    outputBuffers = std::move(outputs);
    inputBuffers = std::move(inputs);
    outputBuses = std::move(outputRecords);
    inputBuses = std::move(inputRecords);
    engineData.outputs = outputBuses.empty() ? nullptr : outputBuses.data();
    engineData.numOutputs = busCount(outputBuses);
    engineData.inputs = inputBuses.empty() ? nullptr : inputBuses.data();
    engineData.numInputs = busCount(inputBuses);
    prepared = true;
}

void ProcessDataAdapter::process(ProcessData& host) noexcept
{
    if (!prepared) return;

    const int32_t n = std::max(host.numSamples, int32_t{0});
    if (n > 0) clearHostOutputs(host, n);
    takeBusLayout(host);
    if (host.processContext)
    {
        engineData.processContext = *host.processContext;
        transport.sync(host.processContext->projectTimeMusic, host.processContext->tempo);
        // The same as the host's tempo unless the tracker refused that one.
        engineData.processContext.tempo = transport.getTempo();
        engineData.processContext.projectTimeMusic = transport.getPosition();
    }
    processBlocks(n, host);
}

void ProcessDataAdapter::processBlocks(int32_t n, ProcessData& host) noexcept
{
    const bool parameters = parameterCallback && host.inputParameterChanges;
    if (n < 1)
    {
        // A flush carries parameter changes while no audio runs; they must
        // reach the engine or the host and the engine disagree until the
        // next automation point.
        if (!parameters) return;
        parameterPoints.take(host.inputParameterChanges, std::numeric_limits<int32_t>::max());
        parameterPoints.apply(0, std::numeric_limits<int64_t>::max(), parameterCallback);
        return;
    }

    if (parameters) parameterPoints.take(host.inputParameterChanges, n);
    // 64-bit so the last step cannot overflow near the int32 limit.
    for (int64_t start = 0; start < n; start += kSubBlockSize)
    {
        const auto offset = static_cast<int32_t>(start);
        const int32_t count = std::min(n - offset, kSubBlockSize);

        copyInput(host, offset, count);
        if (parameters) parameterPoints.apply(offset, int64_t{offset} + count, parameterCallback);
        renderBlock(filter.build(host.inputEvents, offset, count), count);
        transport.advance(count);
        engineData.processContext.projectTimeMusic = transport.getPosition();
        copyOutput(host, offset, count);
    }
}

tresult ProcessDataAdapter::renderBlock(EventList& list, int32_t count) noexcept
{
    if (!prepared) return kResultFalse;
    count = clampCount(count, kSubBlockSize);

    // Every owned output channel, not only those handed to the engine: the
    // counts the engine sees may shrink from one block to the next.
    for (const auto& buffer : outputBuffers)
        for (int32_t c = 0; c < buffer.channelCount(); ++c)
            std::fill_n(buffer.channel(c), count, 0.f);

    int32_t done = 0;
    const int32_t events = list.getEventCount();
    for (int32_t i = 0; i < events; ++i)
    {
        Event event{};
        if (list.getEvent(i, event) != kResultOk) continue;
        // The filter's lists are in range and sorted; a list from elsewhere
        // must still never move the channels past the buffers.
        const int32_t at = std::clamp(event.sampleOffset, done, count);
        const int32_t slice = at - done;
        if (slice > 0)
        {
            engineData.numSamples = slice;
            if (processCallback) processCallback(engineData);
            engineData.position += slice;
            moveChannels(slice);
            done = at;
        }
        if (eventCallback) eventCallback(event, engineData.position);
    }

    engineData.numSamples = count - done;
    if (engineData.numSamples > 0)
    {
        if (processCallback) processCallback(engineData);
        engineData.position += engineData.numSamples;
    }
    rewindChannels();
    return kResultOk;
}

// Every channel the adapter owns moves, whatever the engine was handed.
void ProcessDataAdapter::moveChannels(std::ptrdiff_t samples) noexcept
{
    auto move = [samples](const std::vector<AudioCore::BusBuffer>& buffers)
    {
        for (const auto& buffer : buffers)
            for (int32_t c = 0; c < buffer.channelCount(); ++c)
                buffer.bus().channelBuffers32[c] += samples;
    };
    move(outputBuffers);
    move(inputBuffers);
}

// Back to the start of every buffer, whatever the slices and the engine did
// to the pointers.
void ProcessDataAdapter::rewindChannels() noexcept
{
    for (auto& buffer : outputBuffers)
        buffer.rewind();
    for (auto& buffer : inputBuffers)
        buffer.rewind();
}

void ProcessDataAdapter::clearHostOutputs(ProcessData& host, int32_t count) noexcept
{
    if (!host.outputs) return;
    for (int32 b = 0; b < host.numOutputs; ++b)
        for (int32 c = 0; c < host.outputs[b].numChannels; ++c)
            if (Sample32* channel = AudioCore::busChannel(host.outputs[b], c))
                std::fill_n(channel, count, 0.f);
}

// The engine sees the host's bus and channel counts, cut to what setup
// allocated; the engine's silence flags are never copied back.
void ProcessDataAdapter::takeBusLayout(const ProcessData& host) noexcept
{
    auto take = [](std::vector<AudioBusBuffers>& own,
                   const std::vector<AudioCore::BusBuffer>& buffers,
                   const AudioBusBuffers* hostBuses, int32_t hostCount)
    {
        const int32_t count = clampCount(hostCount, busCount(own));
        if (hostBuses)
            for (int32_t b = 0; b < count; ++b)
            {
                const auto i = static_cast<std::size_t>(b);
                own[i].numChannels =
                    clampCount(hostBuses[b].numChannels, buffers[i].channelCount());
                own[i].silenceFlags = hostBuses[b].silenceFlags;
            }
        return count;
    };
    engineData.outputs = outputBuses.empty() ? nullptr : outputBuses.data();
    engineData.inputs = inputBuses.empty() ? nullptr : inputBuses.data();
    engineData.numOutputs = take(outputBuses, outputBuffers, host.outputs, host.numOutputs);
    engineData.numInputs = take(inputBuses, inputBuffers, host.inputs, host.numInputs);
}

void ProcessDataAdapter::copyInput(const ProcessData& host, int32_t offset, int32_t count) noexcept
{
    if (!host.inputs || host.numInputs < 1 || inputBuffers.empty()) return;
    const AudioBusBuffers& from = host.inputs[0];
    const AudioCore::BusBuffer& to = inputBuffers[0];
    const int32_t channels = clampCount(from.numChannels, to.channelCount());
    for (int32_t c = 0; c < channels; ++c)
        if (const Sample32* source = AudioCore::busChannel(from, c))
            std::copy_n(source + offset, count, to.channel(c));
}

void ProcessDataAdapter::copyOutput(ProcessData& host, int32_t offset, int32_t count) noexcept
{
    if (!host.outputs || host.numOutputs < 1 || outputBuffers.empty()) return;
    const AudioCore::BusBuffer& from = outputBuffers[0];
    const AudioBusBuffers& to = host.outputs[0];
    const int32_t channels = clampCount(to.numChannels, from.channelCount());
    for (int32_t c = 0; c < channels; ++c)
        if (Sample32* dest = AudioCore::busChannel(to, c))
            std::copy_n(from.channel(c), count, dest + offset);
}

} // namespace VstImpl
