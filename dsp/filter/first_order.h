#pragma once

// First-order stage: the bilinear one-pole low-pass or the one-pole high-pass, on up to
// four lanes. Used alone and as the building block of the ladder.

#include "dsp/filter/base.h"
#include "dsp/filter/lanes.h"
#include "dsp/scalar_math.h"

#include <cstdint>

namespace Tolvek::Dsp::Filter
{

template <int Channels = 2>
class FirstOrder final : public Base
{
    static_assert(Channels >= 1 && Channels <= 4, "a lane vector holds four channels");

public:
    enum Mode : int32_t
    {
        kLowPass = 0,
        kHighPass = 1,
    };

    static constexpr float kMinCutoffHz = 20.f;
    static constexpr float kMaxCutoffHz = 22000.f;

    FirstOrder() noexcept { updateCoefficients(); }

    // [audio] Hz, clamped to 20..22000.
    void setCutoff(float hz) noexcept override
    {
        hz = clamp(hz, kMinCutoffHz, kMaxCutoffHz);
        if (!differs(hz, cutoff)) return;
        cutoff = hz;
        updateCoefficients();
    }

    // [audio] Only the rate is stored: the stage never needs its reciprocal.
    void setSampleRate(float fs) noexcept override
    {
        if (!differs(fs, sampleRate)) return;
        sampleRate = fs;
        updateCoefficients();
    }

    void reset() noexcept override
    {
        x1 = Lanes{};
        y1 = Lanes{};
    }

    // [audio] 0 low-pass, 1 high-pass; other values are ignored.
    void setMode(int32_t mode) noexcept
    {
        if (mode != kLowPass && mode != kHighPass) return;
        filterMode = mode;
        updateCoefficients();
    }
    int32_t getMode() const noexcept { return filterMode; }

    // [audio] Sets cutoff (clamped as setCutoff) and rate together with one coefficient update;
    // the ladder retunes its stages this way.
    void tune(float cutoffHz, float fs) noexcept
    {
        cutoff = clamp(cutoffHz, kMinCutoffHz, kMaxCutoffHz);
        sampleRate = fs;
        updateCoefficients();
    }

    // [audio] One step per lane.
    Lanes process(const Lanes& x) noexcept
    {
        Lanes y;
        for (int c = 0; c < Channels; ++c)
        {
            y[c] = (inputGain * x[c] + s * x1[c] - c1 * y1[c]) * norm;
            x1[c] = x[c];
            y1[c] = y[c];
        }
        return y;
    }

private:
    void updateCoefficients() noexcept
    {
        if (filterMode == kLowPass)
        {
            // Bilinear transform of 1/(1 + s/wc) without prewarping.
            const float a = sampleRate / (kPi * cutoff);
            c0 = a + 1.f;
            c1 = 1.f - a;
            s = 1.f;
        }
        else
        {
            const float d = (0.5f / sampleRate) * (kTwoPi * cutoff);
            c0 = d + 1.f;
            c1 = d - 1.f;
            s = -1.f;
        }
        norm = 1.f / c0;
    }

    Lanes x1{};
    Lanes y1{};
    int32_t filterMode = kLowPass;
    float c0 = 1.f;
    float c1 = 0.f;
    float inputGain = 1.f;
    float s = 1.f;
    float norm = 1.f;
};

} // namespace Tolvek::Dsp::Filter
