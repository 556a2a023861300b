/*
 * Gives a plain AudioBusBuffers record its own aligned, zeroed channel memory and frees it again.
 * It also releases the input and output record arrays of an EngineProcessData. Ownership lives
 * only in the record's fields: freeBusBuffers frees numChannels channels, so that count must still
 * match what was allocated when it is called. release passes each record array through
 * freeBusBuffers before deleting the array.
 */
#include "audiocore/bus_buffers.h"

#include <cstring>
#include <new>

namespace Tolvek::AudioCore
{

namespace
{

using Steinberg::Vst::AudioBusBuffers;
using Steinberg::Vst::Sample32;

// The allocating and freeing operators must receive the same alignment, so allocateChannel and
// freeChannel both use this constant.
constexpr std::align_val_t kAlign{kChannelAlignment};

void freeChannel(Sample32* channel) noexcept
{
    ::operator delete[](channel, kAlign);
}

Sample32* allocateChannel(int32_t numSamples)
{
    const std::size_t bytes = sizeof(Sample32) * static_cast<std::size_t>(numSamples);
    auto* channel = static_cast<Sample32*>(::operator new[](bytes, kAlign));
    std::memset(channel, 0, bytes);
    return channel;
}

// Takes references so the caller's pointer and count are reset; a second call then sees null and a
// zero count and does nothing.
void freeRecords(AudioBusBuffers*& records, int32_t& count) noexcept
{
    if (records)
    {
        for (int32_t i = 0; i < count; ++i)
            freeBusBuffers(records[i]);
        delete[] records;
    }
    records = nullptr;
    count = 0;
}

} // namespace

void allocateBusBuffers(AudioBusBuffers& buffers, int32_t numChannels, int32_t numSamples)
{
    if (numChannels < 0 || numSamples < 0) throw std::bad_alloc();

    // The trailing () value-initialises the array, so every slot starts null.
    auto* channels = new Sample32*[static_cast<std::size_t>(numChannels)]();
    // made counts the channels allocated so far, so the catch block frees exactly those.
    int32_t made = 0;
    try
    {
        for (; made < numChannels; ++made)
            channels[made] = allocateChannel(numSamples);
    }
    catch (...)
    {
        for (int32_t i = 0; i < made; ++i)
            freeChannel(channels[i]);
        delete[] channels;
        // The record has not been touched yet when this rethrows, so it keeps its old fields.
        throw;
    }
    buffers.numChannels = numChannels;
    buffers.silenceFlags = 0;
    buffers.channelBuffers32 = channels;
}

void freeBusBuffers(AudioBusBuffers& buffers) noexcept
{
    // A null array is skipped, and clearing the fields afterwards makes repeated calls harmless.
    if (buffers.channelBuffers32)
    {
        for (int32_t i = 0; i < buffers.numChannels; ++i)
            freeChannel(buffers.channelBuffers32[i]);
        delete[] buffers.channelBuffers32;
    }
    buffers.channelBuffers32 = nullptr;
    buffers.numChannels = 0;
}

namespace BusBuffers
{

AudioBusBuffers* allocateArray(int32_t count)
{
    if (count < 0) throw std::bad_alloc();
    // The trailing () zero-initialises each record, so a record never given channels has a null
    // array that freeBusBuffers skips.
    return new AudioBusBuffers[static_cast<std::size_t>(count)]();
}

void release(EngineProcessData& data) noexcept
{
    freeRecords(data.inputs, data.numInputs);
    freeRecords(data.outputs, data.numOutputs);
}

} // namespace BusBuffers

} // namespace Tolvek::AudioCore
