#pragma once

// The sample-and-hold generator every LFO in the process draws from: seed := seed * 16807
// (mod 2^32) from 8987324 at load, value seed * 2^-31. One shared sequence means the voices'
// LFOs get different values from each other, as a shared hardware S&H would give them.
//
// Instances of the plug-in may run on different audio threads, so each step is one atomic
// compare-and-swap: lock-free, and no two threads ever take or lose the same step.

#include "dsp/generator/lehmer_random.h"

#include <cstdint>

namespace Tolvek::Components::Modulation::Lfo
{

class HeldRandom
{
public:
    using Sequence = Dsp::Generator::LehmerRandom;
    static constexpr int32_t kStartSeed = static_cast<int32_t>(Sequence::kStartSeed);

    // One step of the recurrence, wrapping in 32 bits.
    static constexpr int32_t step(int32_t seed) noexcept
    {
        return static_cast<int32_t>(Sequence::step(static_cast<uint32_t>(seed)));
    }

    // -1 <= value < 1 (up to float rounding at the top).
    static constexpr float toValue(int32_t seed) noexcept
    {
        return Sequence::toSigned(static_cast<uint32_t>(seed));
    }

    // [audio] Advances the shared seed by one step and returns the new seed.
    static int32_t next() noexcept;

    // The seed the next call steps from.
    static int32_t current() noexcept;
};

} // namespace Tolvek::Components::Modulation::Lfo
