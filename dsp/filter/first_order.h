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
        if (!differs(hz, cutoff_)) return;
        cutoff_ = hz;
        updateCoefficients();
    }

    // [audio] Only the rate is stored: the stage never needs its reciprocal.
    void setSampleRate(float fs) noexcept override
    {
        if (!differs(fs, sampleRate_)) return;
        sampleRate_ = fs;
        updateCoefficients();
    }

    void reset() noexcept override
    {
        x1_ = Lanes{};
        y1_ = Lanes{};
    }

    // [audio] 0 low-pass, 1 high-pass; other values are ignored.
    void setMode(int32_t mode) noexcept
    {
        if (mode != kLowPass && mode != kHighPass) return;
        mode_ = mode;
        updateCoefficients();
    }
    int32_t getMode() const noexcept { return mode_; }

    // [audio] Sets cutoff (clamped as setCutoff) and rate together with one coefficient update;
    // the ladder retunes its stages this way.
    void tune(float cutoffHz, float fs) noexcept
    {
        cutoff_ = clamp(cutoffHz, kMinCutoffHz, kMaxCutoffHz);
        sampleRate_ = fs;
        updateCoefficients();
    }

    // [audio] One step per lane.
    Lanes process(const Lanes& x) noexcept
    {
        Lanes y;
        for (int c = 0; c < Channels; ++c)
        {
            y[c] = (inputGain_ * x[c] + s_ * x1_[c] - c1_ * y1_[c]) * norm_;
            x1_[c] = x[c];
            y1_[c] = y[c];
        }
        return y;
    }

private:
    void updateCoefficients() noexcept
    {
        if (mode_ == kLowPass)
        {
            // Bilinear transform of 1/(1 + s/wc) without prewarping.
            const float a = sampleRate_ / (kPi * cutoff_);
            c0_ = a + 1.f;
            c1_ = 1.f - a;
            s_ = 1.f;
        }
        else
        {
            const float d = (0.5f / sampleRate_) * (kTwoPi * cutoff_);
            c0_ = d + 1.f;
            c1_ = d - 1.f;
            s_ = -1.f;
        }
        norm_ = 1.f / c0_;
    }

    Lanes x1_{};
    Lanes y1_{};
    int32_t mode_ = kLowPass;
    float c0_ = 1.f;
    float c1_ = 0.f;
    float inputGain_ = 1.f;
    float s_ = 1.f;
    float norm_ = 1.f;
};

} // namespace Tolvek::Dsp::Filter
