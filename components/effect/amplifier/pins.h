#pragma once

// Modulation pins of the amplifier: a volume factor (neutral 1; the amplitude envelope and the
// velocity reach it) and a pan offset. Pin ids pack the index with the module id, so these
// indices are part of every modulation route and never change.

#include "audiocore/connection/pin_descriptor.h"

#include <array>
#include <cstdint>

namespace Tolvek::Components::Effect::Amplifier
{

inline constexpr int32_t kVolumePin = 0;
inline constexpr int32_t kPanPin = 1;

// {pin, bipolar, isSource, combine (0 add, 1 multiply)}
inline constexpr std::array<AudioCore::Connection::PinDescriptor, 2> kPins{{
    {kVolumePin, 0, 0, 1},
    {kPanPin, 1, 0, 0},
}};

} // namespace Tolvek::Components::Effect::Amplifier
