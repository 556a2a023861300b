#pragma once

// Octave-based frequency modulation inside a range: an amount of +-1 moves a frequency by
// the range's whole width in octaves, and the result stays inside the range.

#include "dsp/scalar_math.h"

#include <cmath>

namespace Tolvek::Dsp
{

class FrequencyRange
{
public:
    FrequencyRange() noexcept { setRange(20.f, 22050.f); }

    // [audio] Bounds in Hz; the width is log2(max / min) octaves.
    void setRange(float minHz, float maxHz) noexcept
    {
        minHz_ = minHz;
        maxHz_ = maxHz;
        octaves_ = std::log(maxHz / minHz) / std::log(2.f);
    }

    // [audio] f * 2^(octaves * amount), amount clamped to -1..1, result clamped to the range.
    float modulate(float hz, float amount) const noexcept
    {
        amount = clamp(amount, -1.f, 1.f);
        const float p = clamp(octaves_ * amount, -octaves_, octaves_);
        return clamp(hz * std::exp2(p), minHz_, maxHz_);
    }

    float octaves() const noexcept { return octaves_; }
    float minHz() const noexcept { return minHz_; }
    float maxHz() const noexcept { return maxHz_; }

private:
    float octaves_ = 0.f;
    float minHz_ = 20.f;
    float maxHz_ = 22050.f;
};

} // namespace Tolvek::Dsp
