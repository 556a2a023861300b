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
        lowHz = minHz;
        highHz = maxHz;
        octaveSpan = std::log(maxHz / minHz) / std::log(2.f);
    }

    // [audio] f * 2^(octaves * amount), amount clamped to -1..1, result clamped to the range.
    float modulate(float hz, float amount) const noexcept
    {
        amount = clamp(amount, -1.f, 1.f);
        const float p = clamp(octaveSpan * amount, -octaveSpan, octaveSpan);
        return clamp(hz * std::exp2(p), lowHz, highHz);
    }

    float octaves() const noexcept { return octaveSpan; }
    float minHz() const noexcept { return lowHz; }
    float maxHz() const noexcept { return highHz; }

private:
    float octaveSpan = 0.f;
    float lowHz = 20.f;
    float highHz = 22050.f;
};

} // namespace Tolvek::Dsp
