#pragma once

#include "dsplib/dsplib.h"
#include "dsplib/tessel/src/math/approx_equal.h"

#include <cmath>

namespace tessel
{

// Writes v to all four lanes (presets a smoother's state).
inline void splat(float (&lanes)[4], float v) noexcept
{
    for (float& lane : lanes)
        lane = v;
}

// Four-lane one-pole smoother, y = a*y + (1-a)*x per lane. Real-time safe.
struct OnePoleSimpleMulti
{
    alignas(16) float z[4] = {0.f, 0.f, 0.f, 0.f};
    float a = 0.f;
    float b = 1.f;

    explicit OnePoleSimpleMulti(float coefficient) noexcept
        : a(coefficient)
        , b(1.f - coefficient)
    {
    }

    // Settles to within e^-5 of a step in `seconds` (five time constants). A time
    // or rate that is not positive means no smoothing, never an unstable pole.
    void setTime(float seconds, float sampleRate) noexcept
    {
        const float timeConstantSamples = seconds * 0.2f * sampleRate;
        a = timeConstantSamples > 0.f ? std::exp(-1.f / timeConstantSamples) : 0.f;
        b = 1.f - a;
    }

    // Smooths each lane in place. A lane already at its target keeps the input
    // exactly, so a settled gate is bit-transparent.
    void process(AudioFrame& frame) noexcept
    {
        for (int i = 0; i < 4; ++i)
        {
            const float x = frame.lanes[i];
            if (approxEqual(x, z[i])) continue;
            z[i] = z[i] * a + x * b;
            frame.lanes[i] = z[i];
        }
    }
};

} // namespace tessel
