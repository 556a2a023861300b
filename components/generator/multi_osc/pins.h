#pragma once

// Target pins of the multi-oscillator, after the pitch and level pins of every oscillator
// (Osc::kPins). All are unipolar and additive.

#include "audiocore/connection/pin_descriptor.h"
#include "components/generator/osc/pins.h"

#include <array>
#include <cstdint>

namespace Tolvek::Components::Generator::MultiOsc
{

namespace Pin
{
inline constexpr int32_t kLevel = Osc::Pin::kLevel;
inline constexpr int32_t kPitch = Osc::Pin::kPitch;
inline constexpr int32_t kDensity = 2; // normalized, added to Density
inline constexpr int32_t kSpread = 3;  // normalized, added to Spread
inline constexpr int32_t kWidth = 4;   // added to Width normalized
inline constexpr int32_t kSync = 5;    // added to Sync normalized
} // namespace Pin

inline constexpr std::array<AudioCore::Connection::PinDescriptor, 4> kPins{{
    {Pin::kDensity, 0, 0, 0},
    {Pin::kSpread, 0, 0, 0},
    {Pin::kWidth, 0, 0, 0},
    {Pin::kSync, 0, 0, 0},
}};

} // namespace Tolvek::Components::Generator::MultiOsc
