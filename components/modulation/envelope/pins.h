#pragma once

// Modulation pin of an envelope: its level, 0..1. Pin ids pack the index with the module id,
// so the index is part of every modulation route and never changes.

#include "audiocore/connection/pin_descriptor.h"

#include <array>
#include <cstdint>

namespace Tolvek::Components::Modulation::Envelope
{

inline constexpr int32_t kOutputPin = 0;

// {pin, bipolar, isSource, combine}
inline constexpr std::array<AudioCore::Connection::PinDescriptor, 1> kPins{{
    {kOutputPin, 0, 1, 0},
}};

} // namespace Tolvek::Components::Modulation::Envelope
