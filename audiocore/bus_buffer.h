#pragma once

// The sample memory of one bus, owned: numChannels zero-filled channels of numSamples floats,
// each 16-byte aligned so the sample loops can vectorise, and the AudioBusBuffers record the
// engine renders through. The audio thread may move the record's channel pointers and cut its
// channel count; the memory is freed by what was allocated, whatever the record says by then.
//
// Threads: constructed, assigned and destroyed on the UI thread at set-up; the record and
// rewind on the audio thread.

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tolvek::AudioCore
{

inline constexpr std::size_t kChannelAlignment = 16;

class BusBuffer
{
public:
    // No channels; the record is all zero.
    BusBuffer() noexcept = default;
    // Throws std::bad_alloc for a negative count or when memory runs out. [ui]
    BusBuffer(int32_t numChannels, int32_t numSamples);

    // The record moves along with the memory it points at; the source is left empty.
    BusBuffer(BusBuffer&& other) noexcept;
    BusBuffer& operator=(BusBuffer&& other) noexcept;
    BusBuffer(const BusBuffer&) = delete;
    BusBuffer& operator=(const BusBuffer&) = delete;
    ~BusBuffer();

    Steinberg::Vst::AudioBusBuffers& bus() noexcept { return record; }
    const Steinberg::Vst::AudioBusBuffers& bus() const noexcept { return record; }

    // What was allocated, whatever the record says now.
    int32_t channelCount() const noexcept { return static_cast<int32_t>(channels.size()); }
    int32_t sampleCount() const noexcept { return samples; }
    // The start of channel c, null outside 0..channelCount() - 1. [audio]
    float* channel(int32_t c) const noexcept
    {
        return c >= 0 && c < channelCount() ? channels[static_cast<std::size_t>(c)].get() : nullptr;
    }

    // Points the record back at the start of every channel with the full channel count. [audio]
    void rewind() noexcept;

private:
    struct AlignedDelete
    {
        void operator()(float* memory) const noexcept;
    };
    using Channel = std::unique_ptr<float[], AlignedDelete>;

    std::vector<Channel> channels;
    // The array the record's channelBuffers32 points at.
    std::vector<float*> pointers;
    Steinberg::Vst::AudioBusBuffers record{};
    int32_t samples = 0;
};

} // namespace Tolvek::AudioCore
