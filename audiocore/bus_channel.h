#pragma once

// Channel lookup and silence-flag masks on the host's plain bus record, shared by the engine
// and the host adapter. [audio]

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdint>

namespace Tolvek::AudioCore
{

// Channel c of the bus, or null when the bus has no channel array or no channel c.
inline float* busChannel(const Steinberg::Vst::AudioBusBuffers& bus, int32_t c) noexcept
{
    return bus.channelBuffers32 && c >= 0 && c < bus.numChannels ? bus.channelBuffers32[c]
                                                                 : nullptr;
}

// The silence-flag bits of channels 0..count-1: none for no channels, all 64 from 64 on (a
// shift by 64 would be undefined).
inline constexpr uint64_t channelMask(int32_t count) noexcept
{
    if (count <= 0) return 0;
    return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

} // namespace Tolvek::AudioCore
