#pragma once

// Target pins every oscillator declares, in front of those of its own type.

#include "audiocore/connection/pin_descriptor.h"

#include <array>
#include <cstdint>

namespace Tolvek::Components::Generator::Osc
{

namespace Pin
{
inline constexpr int32_t kLevel = 0; // multiplicative gain, neutral 1
inline constexpr int32_t kPitch = 1; // bipolar offset, 1.0 = 64 semitones
} // namespace Pin

// Fields: pin, bipolar, isSource, combine (0 add, 1 multiply).
inline constexpr std::array<AudioCore::Connection::PinDescriptor, 2> kPins{{
    {Pin::kPitch, 1, 0, 0},
    {Pin::kLevel, 0, 0, 1},
}};

} // namespace Tolvek::Components::Generator::Osc
