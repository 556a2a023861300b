#pragma once

// Oscillator phases in 23-bit fixed point: a phase 0 <= p < 1 is held as the mantissa of the
// float 1 + p, so advancing is an integer add masked to 23 bits. The wrap is exact and
// free of drift however long a note runs, and a step of n samples is one multiply-add.

#include <bit>
#include <cstdint>

namespace Tolvek::Components::Generator::MultiOsc
{

inline constexpr uint32_t kPhaseBits = 23;
inline constexpr uint32_t kPhaseOne = 1u << kPhaseBits;
inline constexpr uint32_t kPhaseMask = kPhaseOne - 1u;

// Bit pattern of 1.0f: the exponent every phase shares.
inline constexpr uint32_t kOneBits = 0x3f800000u;

// Phase or increment (0 <= x < 1) to fixed point, rounded to the nearest 2^-23 as 1 + x is.
inline uint32_t toFixedPhase(float x) noexcept
{
    return std::bit_cast<uint32_t>(1.f + x) & kPhaseMask;
}

// Exact: every fixed-point phase is a float.
inline float toFloatPhase(uint32_t phase) noexcept
{
    return std::bit_cast<float>((phase & kPhaseMask) | kOneBits) - 1.f;
}

// The phase n steps on, modulo one cycle. Unsigned wrap-around keeps it exact for any n
// because 2^23 divides 2^32.
constexpr uint32_t advancePhase(uint32_t phase, uint32_t increment, uint32_t n) noexcept
{
    return (phase + n * increment) & kPhaseMask;
}

} // namespace Tolvek::Components::Generator::MultiOsc
