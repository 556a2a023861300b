#pragma once

// Target pins of the noise source.

#include "audiocore/connection/pin_descriptor.h"

#include <array>
#include <cstdint>

namespace Tolvek::Components::Generator::Noise
{

namespace Pin
{
inline constexpr int32_t kLevel = 0;  // multiplicative gain, neutral 1
inline constexpr int32_t kColour = 1; // bipolar, 1.0 moves the colour by 10
} // namespace Pin

// Fields: pin, bipolar, isSource, combine (0 add, 1 multiply).
inline constexpr std::array<AudioCore::Connection::PinDescriptor, 2> kPins{{
    {Pin::kLevel, 0, 0, 1},
    {Pin::kColour, 1, 0, 0},
}};

} // namespace Tolvek::Components::Generator::Noise
