#pragma once

// Modulation pins of the filter: cutoff in octaves of its modulation range, resonance added to
// the knob. Pin ids pack the index with the module id, so these indices are part of every
// modulation route and never change.

#include "audiocore/connection/pin_descriptor.h"

#include <array>
#include <cstdint>

namespace Tolvek::Components::Filter
{

inline constexpr int32_t kCutoffPin = 0;
inline constexpr int32_t kResonancePin = 1;

// {pin, bipolar, isSource, combine (0 add, 1 multiply)}
inline constexpr std::array<AudioCore::Connection::PinDescriptor, 2> kPins{{
    {kCutoffPin, 0, 0, 0},
    {kResonancePin, 1, 0, 0},
}};

} // namespace Tolvek::Components::Filter
