#pragma once

// The white-noise stream every noise source of every plug-in instance draws from: one 32-bit
// seed for the process, advanced by seed = seed * 16807 (wrapping) for each sample drawn.
//
// Instances may render on different audio threads, so a run reserves its samples with one
// lock-free compare-exchange that jumps the seed n steps ahead (a multiply by 16807^n);
// the run then generates them from the value it reserved. Every value of the stream is
// drawn exactly once and no update is lost, at the cost of one atomic operation per run
// instead of one per sample.

#include <cstdint>

namespace Tolvek::Components::Generator::Noise
{

class NoiseSeed
{
public:
    static constexpr int32_t kInitial = 8987324;
    static constexpr uint32_t kMultiplier = 16807u;

    // [audio] Reserves the next n values; returns the seed they follow. The k-th reserved
    // value (k from 1) is the returned seed times 16807^k.
    static uint32_t reserve(uint32_t n) noexcept;

    // [any] The seed the next reservation starts from.
    static int32_t current() noexcept;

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

    // One step of the recurrence and the white sample it yields, -1 <= x <= 1.
    static float next(uint32_t& seed) noexcept
    {
        seed *= kMultiplier;
        return toWhite(seed);
    }

    // n steps of the recurrence into out, the same values as n calls of next. Four values
    // come from one seed by four independent multiplies, so they do not wait on each other.
    static void fill(uint32_t& seed, float* out, uint32_t n) noexcept
    {
        constexpr uint32_t m1 = jump(1), m2 = jump(2), m3 = jump(3), m4 = jump(4);
        uint32_t k = 0;
        for (; k + 4 <= n; k += 4)
        {
            out[k] = toWhite(seed * m1);
            out[k + 1] = toWhite(seed * m2);
            out[k + 2] = toWhite(seed * m3);
            seed *= m4;
            out[k + 3] = toWhite(seed);
        }
        for (; k < n; ++k)
            out[k] = next(seed);
    }

    static float toWhite(uint32_t seed) noexcept
    {
        return static_cast<float>(static_cast<int32_t>(seed)) * (1.f / 2147483648.f);
    }
};

} // namespace Tolvek::Components::Generator::Noise
