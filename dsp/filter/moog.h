#pragma once

// Ladder-type filter: two pairs of one-pole low-passes blended by cutoff, soft-saturated
// resonance feedback (never more than 4 in magnitude) and a one-pole high-pass pair for the
// high-pass and band-pass outputs.

#include "dsp/filter/base.h"
#include "dsp/filter/first_order.h"
#include "dsp/filter/lanes.h"
#include "dsp/scalar_math.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Tolvek::Dsp::Filter
{

struct LadderGain
{
    float k = 0.f;            // weight of the second stage pair, 1 at low cutoffs, 0 at fs/4
    float compensation = 1.f; // level correction of the blended output
};

// Cutoff prewarped for the bilinear stages, clamped to 20..22000 Hz.
float ladderWarpedCutoff(float cutoffHz, float fs) noexcept;
// Stage-pair blend for the unwarped cutoff. Above fs/4 the blend formula leaves 0..1 (and
// divides by zero at 0.3238 fs), so the cutoff it sees is held at fs/4 there.
LadderGain ladderGain(float cutoffHz, float fs) noexcept;
// Input weight of the high-pass output, 1 at resonance 0 falling towards 0.25.
float ladderHighPassBlend(float resonance) noexcept;

template <int Channels = 2>
class Moog final : public Base
{
    static_assert(Channels >= 1 && Channels <= 4, "a lane vector holds four channels");

public:
    enum Mode : int32_t
    {
        kLp12 = 0,
        kLp24 = 1,
        kHp12 = 2,
        kBp = 3,
    };

    static constexpr float kMinCutoffHz = 20.f;
    static constexpr float kMaxCutoffHz = 22000.f;
    static constexpr float kMaxFeedback = 4.f;

    Moog() noexcept
    {
        stages_[4].setMode(FirstOrder<Channels>::kHighPass);
        stages_[5].setMode(FirstOrder<Channels>::kHighPass);
        updateStages();
        updateGain();
    }

    // [audio] Hz, clamped to 20..22000.
    void setCutoff(float hz) noexcept override
    {
        hz = clamp(hz, kMinCutoffHz, kMaxCutoffHz);
        if (!differs(hz, cutoff_)) return;
        cutoff_ = hz;
        updateStages();
        updateGain();
    }

    // [audio] 0..1 (clamped): feedback amount, and it thins the high-pass output.
    void setResonance(float resonance) noexcept override
    {
        resonance = clamp(resonance, 0.f, 1.f);
        if (!differs(resonance, resonance_)) return;
        resonance_ = resonance;
        highPassBlend_ = ladderHighPassBlend(resonance);
    }

    void setSampleRate(float fs) noexcept override
    {
        if (!differs(fs, sampleRate_)) return;
        Base::setSampleRate(fs);
        updateStages();
        updateGain();
    }

    void reset() noexcept override
    {
        for (auto& stage : stages_)
            stage.reset();
        feedback_ = Lanes{};
    }

    // [audio] Output 0..3 (clamped).
    void setMode(int32_t mode) noexcept
    {
        mode_ = mode < kLp12 ? kLp12 : (mode > kBp ? kBp : mode);
    }
    int32_t getMode() const noexcept { return mode_; }

    // Feedback that the next step subtracts from its input.
    float getFeedback(int lane) const noexcept { return feedback_[lane]; }

    // [audio] One step per lane, output chosen by the mode.
    Lanes process(const Lanes& x) noexcept
    {
        switch (mode_)
        {
        case kLp12:
            return step<kLp12>(x);
        case kLp24:
            return step<kLp24>(x);
        case kHp12:
            return step<kHp12>(x);
        default:
            return step<kBp>(x);
        }
    }

    // [audio] In place over numFrames frames of channels[0 .. Channels-1].
    void processBlock(float* const* channels, int32_t numFrames) noexcept
    {
        switch (mode_)
        {
        case kLp12:
            run<kLp12>(channels, numFrames);
            break;
        case kLp24:
            run<kLp24>(channels, numFrames);
            break;
        case kHp12:
            run<kHp12>(channels, numFrames);
            break;
        default:
            run<kBp>(channels, numFrames);
            break;
        }
    }

private:
    template <int32_t Output>
    Lanes step(const Lanes& x) noexcept
    {
        Lanes u;
        for (int c = 0; c < Channels; ++c)
            u[c] = x[c] - feedback_[c];
        const Lanes y2 = stages_[1].process(stages_[0].process(u));
        Lanes v;
        for (int c = 0; c < Channels; ++c)
            v[c] = k_ * y2[c];
        const Lanes y4 = stages_[3].process(stages_[2].process(v));
        Lanes f;
        for (int c = 0; c < Channels; ++c)
        {
            f[c] = ((1.f - k_) * y2[c] + y4[c]) * gainCompensation_;
            const float fr = f[c] * resonance_;
            feedback_[c] = kMaxFeedback * fr / (std::fabs(fr) + 1.f);
        }
        if constexpr (Output == kLp12)
            return y2;
        else if constexpr (Output == kLp24)
            return f;
        else if constexpr (Output == kHp12)
        {
            Lanes h;
            for (int c = 0; c < Channels; ++c)
                h[c] = u[c] * highPassBlend_ - f[c];
            return stages_[5].process(stages_[4].process(h));
        }
        else
            return stages_[5].process(stages_[4].process(f));
    }

    template <int32_t Output>
    void run(float* const* channels, int32_t numFrames) noexcept
    {
        for (int32_t i = 0; i < numFrames; ++i)
        {
            Lanes x;
            for (int c = 0; c < Channels; ++c)
                x[c] = channels[c][i];
            const Lanes y = step<Output>(x);
            for (int c = 0; c < Channels; ++c)
                channels[c][i] = y[c];
        }
    }

    void updateStages() noexcept
    {
        const float warped = ladderWarpedCutoff(cutoff_, sampleRate_);
        for (auto& stage : stages_)
            stage.tune(warped, sampleRate_);
    }

    void updateGain() noexcept
    {
        const LadderGain g = ladderGain(cutoff_, sampleRate_);
        k_ = g.k;
        gainCompensation_ = g.compensation;
    }

    std::array<FirstOrder<Channels>, 6> stages_{};
    Lanes feedback_{};
    float k_ = 0.f;
    float gainCompensation_ = 1.f;
    float highPassBlend_ = 1.f;
    int32_t mode_ = kLp12;
};

} // namespace Tolvek::Dsp::Filter
