#pragma once

// The white-noise stream every noise source of every plug-in instance draws from: one 32-bit
// seed for the process, advanced by seed = seed * 16807 (wrapping) for each sample drawn.
//
// Instances may render on different audio threads, so a run reserves its samples with one
// lock-free compare-exchange that jumps the seed n steps ahead (a multiply by 16807^n);
// the run then generates them from the value it reserved. Every value of the stream is
// drawn exactly once and no update is lost, at the cost of one atomic operation per run
// instead of one per sample.

#include "dsp/generator/lehmer_random.h"

#include <cstdint>

namespace Tolvek::Components::Generator::Noise
{

class NoiseSeed
{
public:
    // [audio] Reserves the next n values; returns the seed they follow, for
    // Dsp::Generator::LehmerRandom::fill to draw them from.
    static uint32_t reserve(uint32_t n) noexcept;

    // [any] The seed the next reservation starts from.
    static int32_t current() noexcept;
};

} // namespace Tolvek::Components::Generator::Noise
