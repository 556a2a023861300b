#pragma once

// Ladder-type filter: two pairs of one-pole low-passes blended by cutoff, soft-saturated
// resonance feedback (never more than 4 in magnitude) and a one-pole high-pass pair for the
// high-pass and band-pass outputs.
//
// The four low-pass stages and the blend are linear, so they run in state-space form: four
// carried states per lane, updated from the ladder input by a matrix worked out once per
// coefficient change. The stage-by-stage form would put sixteen dependent operations between
// one sample's feedback and the next; here the feedback of the next sample is two operations
// and the saturation away, which is what bounds a voice's filter speed.

#include "dsp/filter/base.h"
#include "dsp/filter/first_order.h"
#include "dsp/filter/lanes.h"
#include "dsp/float4.h"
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

// The four low-pass stages and the blend as one linear map of the ladder input u and the
// carried states z (z_i = g x1_i + p y1_i of stage i, g = 1/(a + 1), p = (a - 1)/(a + 1)):
//   z' = a z + b u,   y2 = lp12Input u + lp12 . z,   F = lp24Input u + lp24 . z.
struct LadderLoop
{
    std::array<std::array<float, 4>, 4> a{}; // a[i][j]: weight of state j in the next state i
    std::array<float, 4> b{};
    float lp12Input = 0.f;
    std::array<float, 4> lp12{};
    float lp24Input = 0.f;
    std::array<float, 4> lp24{};
};

struct LadderTuning
{
    float warpedHz = 22000.f; // cutoff prewarped for the bilinear stages, 20..22000 Hz
    LadderGain gain;
};

// Prewarped cutoff and stage-pair blend for the unwarped cutoff. Above fs/4 the blend formula
// leaves 0..1 (and divides by zero at 0.3238 fs), so the cutoff it sees is held at fs/4
// there.
LadderTuning ladderTuning(float cutoffHz, float fs) noexcept;
// Input weight of the high-pass output, 1 at resonance 0 falling towards 0.25.
float ladderHighPassBlend(float resonance) noexcept;
// State-space form of four bilinear low-pass stages tuned to warpedHz at fs and the blend.
// Worked out in double from the stage equations, then rounded once.
LadderLoop ladderLoop(float warpedHz, float fs, const LadderGain& gain) noexcept;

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
        highPass_[0].setMode(FirstOrder<Channels>::kHighPass);
        highPass_[1].setMode(FirstOrder<Channels>::kHighPass);
        updateStages();
    }

    // [audio] Hz, clamped to 20..22000.
    void setCutoff(float hz) noexcept override
    {
        hz = clamp(hz, kMinCutoffHz, kMaxCutoffHz);
        if (!differs(hz, cutoff_)) return;
        cutoff_ = hz;
        updateStages();
    }

    // [audio] 0..1 (clamped): feedback amount, and it thins the high-pass output.
    void setResonance(float resonance) noexcept override
    {
        resonance = clamp(resonance, 0.f, 1.f);
        if (!differs(resonance, resonance_)) return;
        resonance_ = resonance;
        highPassBlend_ = ladderHighPassBlend(resonance);
        updateFeedbackWeights();
    }

    void setSampleRate(float fs) noexcept override
    {
        if (!differs(fs, sampleRate_)) return;
        Base::setSampleRate(fs);
        updateStages();
    }

    void reset() noexcept override
    {
        z_ = {};
        highPass_[0].reset();
        highPass_[1].reset();
        feedback_ = Lanes{};
    }

    // [audio] Output 0..3 (clamped).
    void setMode(int32_t mode) noexcept
    {
        mode_ = mode < kLp12 ? kLp12 : (mode > kBp ? kBp : mode);
        if (usesHighPass()) tuneHighPass();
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
    // The signal state of one step, held in registers over a block.
    struct State
    {
        std::array<Float4, 4> z;
        Float4 feedback;
    };

    // Every coefficient of the step in all four lanes, made once per block.
    struct Weights
    {
        std::array<Float4, 4> b, feedback, output;
        Float4 a00, a10, a11, a20, a21, a22, a30, a31, a32, a33;
        Float4 feedbackInput, outputInput, highPassBlend, maxFeedback, one;
    };

    template <int32_t Output>
    Weights weights() const noexcept
    {
        const LadderLoop& m = loop_;
        const std::array<float, 4>& out = Output == kLp12 ? m.lp12 : m.lp24;
        Weights w;
        for (std::size_t j = 0; j < 4; ++j)
        {
            w.b[j] = Float4::broadcast(m.b[j]);
            w.feedback[j] = Float4::broadcast(feedbackWeights_[j]);
            w.output[j] = Float4::broadcast(out[j]);
        }
        const auto at = [&m](std::size_t i, std::size_t j) { return Float4::broadcast(m.a[i][j]); };
        w.a00 = at(0, 0);
        w.a10 = at(1, 0);
        w.a11 = at(1, 1);
        w.a20 = at(2, 0);
        w.a21 = at(2, 1);
        w.a22 = at(2, 2);
        w.a30 = at(3, 0);
        w.a31 = at(3, 1);
        w.a32 = at(3, 2);
        w.a33 = at(3, 3);
        w.feedbackInput = Float4::broadcast(feedbackInput_);
        w.outputInput = Float4::broadcast(Output == kLp12 ? m.lp12Input : m.lp24Input);
        w.highPassBlend = Float4::broadcast(highPassBlend_);
        w.maxFeedback = Float4::broadcast(kMaxFeedback);
        w.one = Float4::broadcast(1.f);
        return w;
    }

    // All four lanes at once (spare lanes carry zeros).
    template <int32_t Output>
    Lanes step(Float4 x, State& s, const Weights& w) noexcept
    {
        const std::array<Float4, 4>& z = s.z;
        const Float4 u = x - s.feedback;
        // r F of this sample with the feedback applied last: the only operations between two
        // samples' feedback values.
        const Float4 fr = (w.feedbackInput * x + ((w.feedback[0] * z[0] + w.feedback[1] * z[1]) +
                                                  (w.feedback[2] * z[2] + w.feedback[3] * z[3]))) -
                          w.feedbackInput * s.feedback;
        const Float4 out = w.outputInput * u + ((w.output[0] * z[0] + w.output[1] * z[1]) +
                                                (w.output[2] * z[2] + w.output[3] * z[3]));
        const Float4 z0 = w.b[0] * u + w.a00 * z[0];
        const Float4 z1 = w.b[1] * u + (w.a10 * z[0] + w.a11 * z[1]);
        const Float4 z2 = w.b[2] * u + ((w.a20 * z[0] + w.a21 * z[1]) + w.a22 * z[2]);
        const Float4 z3 =
            w.b[3] * u + ((w.a30 * z[0] + w.a31 * z[1]) + (w.a32 * z[2] + w.a33 * z[3]));
        s.z = {z0, z1, z2, z3};
        s.feedback = w.maxFeedback * fr / (abs(fr) + w.one);
        Lanes y;
        if constexpr (Output == kLp12 || Output == kLp24)
            out.store(y);
        else if constexpr (Output == kHp12)
        {
            Lanes h;
            (u * w.highPassBlend - out).store(h);
            y = highPass_[1].process(highPass_[0].process(h));
        }
        else
        {
            Lanes f;
            out.store(f);
            y = highPass_[1].process(highPass_[0].process(f));
        }
        return y;
    }

    template <int32_t Output>
    Lanes step(const Lanes& x) noexcept
    {
        State s = loadState();
        const Lanes y = step<Output>(Float4::load(x), s, weights<Output>());
        storeState(s);
        return y;
    }

    template <int32_t Output>
    void run(float* const* channels, int32_t numFrames) noexcept
    {
        const Weights w = weights<Output>();
        State s = loadState();
        for (int32_t i = 0; i < numFrames; ++i)
        {
            Float4 x;
            if constexpr (Channels == 1)
                x = Float4::of(channels[0][i], 0.f, 0.f, 0.f);
            else if constexpr (Channels == 2)
                x = Float4::of(channels[0][i], channels[1][i], 0.f, 0.f);
            else if constexpr (Channels == 3)
                x = Float4::of(channels[0][i], channels[1][i], channels[2][i], 0.f);
            else
                x = Float4::of(channels[0][i], channels[1][i], channels[2][i], channels[3][i]);
            const Lanes y = step<Output>(x, s, w);
            for (int c = 0; c < Channels; ++c)
                channels[c][i] = y[c];
        }
        storeState(s);
    }

    State loadState() const noexcept
    {
        return {
            {Float4::load(z_[0]), Float4::load(z_[1]), Float4::load(z_[2]), Float4::load(z_[3])},
            Float4::load(feedback_)};
    }

    void storeState(const State& s) noexcept
    {
        for (std::size_t j = 0; j < 4; ++j)
            s.z[j].store(z_[j]);
        s.feedback.store(feedback_);
    }

    void updateStages() noexcept
    {
        const LadderTuning tuning = ladderTuning(cutoff_, sampleRate_);
        warpedCutoff_ = tuning.warpedHz;
        if (usesHighPass()) tuneHighPass();
        loop_ = ladderLoop(warpedCutoff_, sampleRate_, tuning.gain);
        updateFeedbackWeights();
    }

    // The high-pass pair follows the cutoff only while an output uses it; a mode that takes
    // it up tunes it first.
    bool usesHighPass() const noexcept { return mode_ == kHp12 || mode_ == kBp; }
    void tuneHighPass() noexcept
    {
        highPass_[0].tune(warpedCutoff_, sampleRate_);
        highPass_[1].tune(warpedCutoff_, sampleRate_);
    }

    void updateFeedbackWeights() noexcept
    {
        feedbackInput_ = resonance_ * loop_.lp24Input;
        for (std::size_t j = 0; j < 4; ++j)
            feedbackWeights_[j] = resonance_ * loop_.lp24[j];
    }

    float warpedCutoff_ = kMaxCutoffHz;
    LadderLoop loop_{};
    std::array<Lanes, 4> z_{};
    std::array<FirstOrder<Channels>, 2> highPass_{};
    Lanes feedback_{};
    float feedbackInput_ = 0.f;
    std::array<float, 4> feedbackWeights_{};
    float highPassBlend_ = 1.f;
    int32_t mode_ = kLp12;
};

} // namespace Tolvek::Dsp::Filter
