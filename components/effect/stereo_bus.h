#pragma once

// How the effects after the voices see the output bus: its silence flags and
// its two stereo channels, worked on in place. [audio]

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdint>

namespace Tolvek::Components::Effect
{

// True when every channel of the bus is flagged silent, or the bus has none.
// The voice master flags an idle bus, and the effects trust the flags instead
// of scanning the samples.
inline bool isBusSilent(const Steinberg::Vst::AudioBusBuffers& bus) noexcept
{
    if (bus.numChannels <= 0) return true;
    const std::uint64_t mask =
        bus.numChannels >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bus.numChannels) - 1;
    return (bus.silenceFlags & mask) == mask;
}

// Channel c of the bus, or nullptr when the bus lacks it.
inline float* busChannel(const Steinberg::Vst::AudioBusBuffers& bus, int c) noexcept
{
    if (c >= bus.numChannels || !bus.channelBuffers32) return nullptr;
    return bus.channelBuffers32[c];
}

// Marks channel c as carrying sound again.
inline void clearSilence(Steinberg::Vst::AudioBusBuffers& bus, int c) noexcept
{
    bus.silenceFlags &= ~(std::uint64_t{1} << c);
}

} // namespace Tolvek::Components::Effect
