#pragma once

// The multiplicative congruential sequence the noise source and the LFO's sample-and-hold
// draw from: seed := seed * 16807, wrapping in 32 bits, each seed read as a signed fraction.
// Pure functions on a caller-held seed; real-time safe.

#include <cstdint>

namespace Tolvek::Dsp::Generator
{

struct LehmerRandom
{
    static constexpr uint32_t kMultiplier = 16807u;
    // The seed both process-wide sequences start from when the module loads.
    static constexpr uint32_t kStartSeed = 8987324u;

    // One step of the recurrence.
    static constexpr uint32_t step(uint32_t seed) noexcept { return seed * kMultiplier; }

    // 16807^n modulo 2^32: n steps of the recurrence as one multiplier.
    static constexpr uint32_t jump(uint32_t n) noexcept
    {
        uint32_t result = 1u;
        uint32_t factor = kMultiplier;
        for (; n != 0u; n >>= 1u)
        {
            if (n & 1u) result *= factor;
            factor *= factor;
        }
        return result;
    }

    // The seed as a signed 32-bit fraction: -1 <= x < 1 (1 itself only by float rounding).
    static constexpr float toSigned(uint32_t seed) noexcept
    {
        return static_cast<float>(static_cast<int32_t>(seed)) * (1.f / 2147483648.f);
    }

    // n steps into out, the same values as n single steps. Four values come from one seed by
    // four independent multiplies, so they do not wait on each other.
    static void fill(uint32_t& seed, float* out, uint32_t n) noexcept
    {
        constexpr uint32_t m1 = jump(1), m2 = jump(2), m3 = jump(3), m4 = jump(4);
        uint32_t k = 0;
        for (; k + 4 <= n; k += 4)
        {
            out[k] = toSigned(seed * m1);
            out[k + 1] = toSigned(seed * m2);
            out[k + 2] = toSigned(seed * m3);
            seed *= m4;
            out[k + 3] = toSigned(seed);
        }
        for (; k < n; ++k)
        {
            seed = step(seed);
            out[k] = toSigned(seed);
        }
    }
};

} // namespace Tolvek::Dsp::Generator
