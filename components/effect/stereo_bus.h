#pragma once

// How the effects after the voices see the output bus: its silence flags and
// its two stereo channels, worked on in place. [audio]

#include "audiocore/bus_channel.h"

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
    const std::uint64_t mask = AudioCore::channelMask(bus.numChannels);
    return (bus.silenceFlags & mask) == mask;
}

using AudioCore::busChannel;

// Marks channel c as carrying sound again.
inline void clearSilence(Steinberg::Vst::AudioBusBuffers& bus, int c) noexcept
{
    bus.silenceFlags &= ~(std::uint64_t{1} << c);
}

} // namespace Tolvek::Components::Effect
