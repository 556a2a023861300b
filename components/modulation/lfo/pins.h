#pragma once

// Modulation pins of an LFO: its bipolar output, and two rate inputs (octaves of the free rate,
// or steps through the note lengths when synced). Pin ids pack the index with the module id,
// so these indices are part of every modulation route and never change.

#include "audiocore/connection/pin_descriptor.h"

#include <array>
#include <cstdint>

namespace Tolvek::Components::Modulation::Lfo
{

inline constexpr int32_t kOutputPin = 0;   // source
inline constexpr int32_t kRatePin = 0;     // target "Speed"
inline constexpr int32_t kRateNotePin = 1; // target "Speed*"

// {pin, bipolar, isSource, combine (0 add, 1 multiply)}
inline constexpr std::array<AudioCore::Connection::PinDescriptor, 3> kPins{{
    {kOutputPin, 1, 1, 0},
    {kRatePin, 1, 0, 0},
    {kRateNotePin, 0, 0, 0},
}};

} // namespace Tolvek::Components::Modulation::Lfo
