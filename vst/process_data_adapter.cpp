#include "vst/process_data_adapter.h"

#include "audiocore/bus_buffers.h"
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

// Channels a record really owns: kChannelsPerBus when setup gave it buffers,
// none for a bus that did not answer getBusInfo.
int32_t ownedChannels(const AudioBusBuffers& bus) noexcept
{
    return bus.channelBuffers32 ? ProcessDataAdapter::kChannelsPerBus : 0;
}

int32_t clampCount(int32_t value, int32_t limit) noexcept
{
    return std::clamp(value, int32_t{0}, limit);
}

// Gives every record the channel count it was allocated with, so the frees
// reach every channel even after a block handed the engine fewer.
void restoreChannelCounts(AudioBusBuffers* buses, int32_t count) noexcept
{
    for (int32_t i = 0; i < count; ++i)
        buses[i].numChannels = ownedChannels(buses[i]);
}

} // namespace

ProcessDataAdapter::~ProcessDataAdapter()
{
    release();
}

void ProcessDataAdapter::setup(IComponent* component)
{
    // A component's event buses never change once made, and hosts cycle
    // terminate/initialize: a second snapshot would append a phantom copy of
    // every bus, so only the first one with buses is taken.
    if (filter.busCount() == 0) filter.snapshot(component);
    engineData.numSamples = kSubBlockSize;
    allocateBuffers(component);
}

void ProcessDataAdapter::release() noexcept
{
    prepared = false;
    restoreChannelCounts(outputBuses, allocatedOutputs);
    restoreChannelCounts(inputBuses, allocatedInputs);
    engineData.outputs = outputBuses;
    engineData.numOutputs = allocatedOutputs;
    engineData.inputs = inputBuses;
    engineData.numInputs = allocatedInputs;
    AudioCore::BusBuffers::release(engineData);
    outputBuses = inputBuses = nullptr;
    allocatedOutputs = allocatedInputs = 0;
}

void ProcessDataAdapter::allocateBuffers(IComponent* component)
{
    release();
    if (!component) return;

    auto allocateSide = [&](BusDirection direction, AudioBusBuffers*& records, int32_t& count)
    {
        const int32_t buses = std::max(component->getBusCount(kAudio, direction), int32_t{0});
        records = AudioCore::BusBuffers::allocateArray(buses);
        count = buses;
        int32_t next = 0;
        for (int32_t i = 0; i < buses; ++i)
        {
            BusInfo info{};
            if (component->getBusInfo(kAudio, direction, i, info) != kResultOk) continue;
            AudioCore::allocateBusBuffers(records[next++], kChannelsPerBus, engineData.numSamples);
        }
    };

    try
    {
        allocateSide(kOutput, outputBuses, allocatedOutputs);
        allocateSide(kInput, inputBuses, allocatedInputs);
    }
    catch (...)
    {
        release();
        throw;
    }
    engineData.outputs = outputBuses;
    engineData.numOutputs = allocatedOutputs;
    engineData.inputs = inputBuses;
    engineData.numInputs = allocatedInputs;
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
        engineData.processContext.projectTimeMusic = transport.getPosition();
    }
    processBlocks(n, host);
}

void ProcessDataAdapter::processBlocks(int32_t n, ProcessData& host) noexcept
{
    if (n < 1)
    {
        // A flush carries parameter changes while no audio runs; they must
        // reach the engine or the host and the engine disagree until the
        // next automation point.
        if (parameterCallback && host.inputParameterChanges)
            applyParameters(host.inputParameterChanges, 0, std::numeric_limits<int64_t>::max());
        return;
    }

    // 64-bit so the last step cannot overflow near the int32 limit.
    for (int64_t start = 0; start < n; start += kSubBlockSize)
    {
        const auto offset = static_cast<int32_t>(start);
        const int32_t count = std::min(n - offset, kSubBlockSize);

        copyInput(host, offset, count);
        if (parameterCallback && host.inputParameterChanges)
            applyParameters(host.inputParameterChanges, offset, int64_t{offset} + count);
        renderBlock(filter.build(host.inputEvents, offset, count), count);
        transport.advance(count);
        engineData.processContext.projectTimeMusic = transport.getPosition();
        copyOutput(host, offset, count);
    }
}

tresult ProcessDataAdapter::renderBlock(EventList& list, int32_t count) noexcept
{
    if (!outputBuses) return kResultFalse;
    count = clampCount(count, kSubBlockSize);

    // Every owned output channel, not only those handed to the engine: the
    // counts the engine sees may shrink from one block to the next.
    for (int32_t b = 0; b < allocatedOutputs; ++b)
        for (int32_t c = 0; c < ownedChannels(outputBuses[b]); ++c)
            std::fill_n(outputBuses[b].channelBuffers32[c], count, 0.f);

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
    moveChannels(-done);
    return kResultOk;
}

void ProcessDataAdapter::applyParameters(IParameterChanges* changes, int64_t first,
                                         int64_t end) noexcept
{
    const int32 queues = changes->getParameterCount();
    for (int32 i = 0; i < queues; ++i)
    {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue) continue;
        const ParamID tag = queue->getParameterId();
        const int32 points = queue->getPointCount();
        for (int32 j = 0; j < points; ++j)
        {
            int32 sampleOffset = 0;
            ParamValue value = 0.0;
            if (queue->getPoint(j, sampleOffset, value) != kResultOk) continue;
            if (sampleOffset < first || sampleOffset >= end) continue;
            parameterCallback(tag, value);
        }
    }
}

// Every channel the adapter owns moves, whatever the engine was handed, so
// the pointers always come back to the start of their buffers.
void ProcessDataAdapter::moveChannels(std::ptrdiff_t samples) noexcept
{
    auto move = [samples](AudioBusBuffers* buses, int32_t count)
    {
        for (int32_t b = 0; b < count; ++b)
            for (int32_t c = 0; c < ownedChannels(buses[b]); ++c)
                buses[b].channelBuffers32[c] += samples;
    };
    move(outputBuses, allocatedOutputs);
    move(inputBuses, allocatedInputs);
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
    auto take =
        [](AudioBusBuffers* own, int32_t owned, const AudioBusBuffers* hostBuses, int32_t hostCount)
    {
        const int32_t count = clampCount(hostCount, owned);
        if (hostBuses)
            for (int32_t b = 0; b < count; ++b)
            {
                own[b].numChannels = clampCount(hostBuses[b].numChannels, ownedChannels(own[b]));
                own[b].silenceFlags = hostBuses[b].silenceFlags;
            }
        return count;
    };
    engineData.outputs = outputBuses;
    engineData.inputs = inputBuses;
    engineData.numOutputs = take(outputBuses, allocatedOutputs, host.outputs, host.numOutputs);
    engineData.numInputs = take(inputBuses, allocatedInputs, host.inputs, host.numInputs);
}

void ProcessDataAdapter::copyInput(const ProcessData& host, int32_t offset, int32_t count) noexcept
{
    if (!host.inputs || host.numInputs < 1 || allocatedInputs < 1) return;
    const AudioBusBuffers& from = host.inputs[0];
    const AudioBusBuffers& to = inputBuses[0];
    const int32_t channels = clampCount(from.numChannels, ownedChannels(to));
    for (int32_t c = 0; c < channels; ++c)
        if (const Sample32* source = AudioCore::busChannel(from, c))
            std::copy_n(source + offset, count, to.channelBuffers32[c]);
}

void ProcessDataAdapter::copyOutput(ProcessData& host, int32_t offset, int32_t count) noexcept
{
    if (!host.outputs || host.numOutputs < 1 || allocatedOutputs < 1) return;
    const AudioBusBuffers& from = outputBuses[0];
    const AudioBusBuffers& to = host.outputs[0];
    const int32_t channels = clampCount(to.numChannels, ownedChannels(from));
    for (int32_t c = 0; c < channels; ++c)
        if (Sample32* dest = AudioCore::busChannel(to, c))
            std::copy_n(from.channelBuffers32[c], count, dest + offset);
}

} // namespace VstImpl
