#pragma once

// Ladder-type filter: two pairs of one-pole low-passes blended by cutoff, soft-saturated
// resonance feedback (never more than 4 in magnitude) and a one-pole high-pass pair for the
// high-pass and band-pass outputs.
//
// The four low-pass stages and the blend are linear, so they run in state-space form: four
// carried states per channel, updated from the ladder input by a matrix worked out once per
// coefficient change. The stage-by-stage form would put sixteen dependent operations between
// one sample's feedback and the next; here the next feedback is one subtraction and the
// saturation away, which is what bounds a voice's filter speed.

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
    // The next sample's lp24 . z' as weights of this sample's u and z: lp24 . b and lp24 . a.
    float lp24NextInput = 0.f;
    std::array<float, 4> lp24Next{};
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
    static_assert(Channels == 1 || Channels == 2,
                  "a lane vector holds two channels' states in pairs");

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
        highPass[0].setMode(FirstOrder<Channels>::kHighPass);
        highPass[1].setMode(FirstOrder<Channels>::kHighPass);
        updateStages();
    }

    // [audio] Hz, clamped to 20..22000.
    void setCutoff(float hz) noexcept override
    {
        hz = clamp(hz, kMinCutoffHz, kMaxCutoffHz);
        if (!differs(hz, cutoff)) return;
        cutoff = hz;
        updateStages();
    }

    // [audio] 0..1 (clamped): feedback amount, and it thins the high-pass output.
    void setResonance(float resonance) noexcept override
    {
        resonance = clamp(resonance, 0.f, 1.f);
        if (!differs(resonance, resonanceAmount)) return;
        resonanceAmount = resonance;
        highPassBlend = ladderHighPassBlend(resonance);
        updateFeedbackWeights();
    }

    void setSampleRate(float fs) noexcept override
    {
        if (!differs(fs, sampleRate)) return;
        Base::setSampleRate(fs);
        updateStages();
    }

    void reset() noexcept override
    {
        pair01 = Lanes{};
        pair23 = Lanes{};
        highPass[0].reset();
        highPass[1].reset();
        feedback = Lanes{};
    }

    // [audio] Output 0..3 (clamped).
    void setMode(int32_t mode) noexcept
    {
        filterMode = mode < kLp12 ? kLp12 : (mode > kBp ? kBp : mode);
        if (usesHighPass()) tuneHighPass();
    }
    int32_t getMode() const noexcept { return filterMode; }

    // Feedback that the next step subtracts from its input.
    float getFeedback(int lane) const noexcept { return feedback[lane]; }

    // [audio] One step per lane, output chosen by the mode.
    Lanes process(const Lanes& x) noexcept
    {
        switch (filterMode)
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
        switch (filterMode)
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
    // Two channels share a register with two states each: lanes 0 and 1 hold a value of the
    // left and right channel, lanes 2 and 3 the next one, so every operation carries four
    // useful values (one channel leaves lanes 1 and 3 at zero). The ladder's recursion
    // through the saturation bounds its speed, not the arithmetic; in pairs the arithmetic
    // stays below it.
    //
    // pair01 = (z0, z1), pair23 = (z2, z3); feedback, ahead and weighted are the same value in
    // both halves. ahead: the states' share of this sample's r F (r lp24 . z), formed by the
    // previous step; weighted: r lp24Input times the feedback. r F = r lp24Input (x - feedback)
    // + r lp24 . z, so only one subtraction follows the previous sample's division.
    struct State
    {
        Float4 pair01, pair23, feedback, ahead, weighted;
    };

    // Every coefficient of the step in pair layout, made once per block. With s the pair with
    // its halves swapped: pair01' = b01 u + (same01 pair01 + cross01 s(pair01)), pair23' =
    // b23 u + ((from01 pair01 + from01s s(pair01)) + (same23 pair23 + cross23 s(pair23))).
    struct Weights
    {
        Float4 b01, same01, cross01, b23, from01, from01s, same23, cross23;
        Float4 output01, output23, ahead01, ahead23;
        Float4 feedbackInput, aheadInput, outputInput, highPassBlend, maxFeedback,
            weightedMaxFeedback, one;
    };

    static Float4 pair(float first, float second) noexcept
    {
        return Float4::of(first, first, second, second);
    }

    template <int32_t Output>
    Weights weights() const noexcept
    {
        const LadderLoop& m = loop;
        const std::array<float, 4>& out = Output == kLp12 ? m.lp12 : m.lp24;
        const auto& a = m.a;
        Weights w;
        w.b01 = pair(m.b[0], m.b[1]);
        w.same01 = pair(a[0][0], a[1][1]);
        w.cross01 = pair(0.f, a[1][0]);
        w.b23 = pair(m.b[2], m.b[3]);
        w.from01 = pair(a[2][0], a[3][1]);
        w.from01s = pair(a[2][1], a[3][0]);
        w.same23 = pair(a[2][2], a[3][3]);
        w.cross23 = pair(0.f, a[3][2]);
        w.output01 = pair(out[0], out[1]);
        w.output23 = pair(out[2], out[3]);
        w.ahead01 = pair(aheadWeights[0], aheadWeights[1]);
        w.ahead23 = pair(aheadWeights[2], aheadWeights[3]);
        w.feedbackInput = Float4::broadcast(feedbackInput);
        w.aheadInput = Float4::broadcast(aheadInput);
        w.outputInput = Float4::broadcast(Output == kLp12 ? m.lp12Input : m.lp24Input);
        w.highPassBlend = Float4::broadcast(highPassBlend);
        w.maxFeedback = Float4::broadcast(kMaxFeedback);
        w.weightedMaxFeedback = Float4::broadcast(kMaxFeedback * feedbackInput);
        w.one = Float4::broadcast(1.f);
        return w;
    }

    // weights01 . (z0, z1) + weights23 . (z2, z3) in both halves.
    static Float4 dot(Float4 weights01, Float4 pair01, Float4 weights23, Float4 pair23) noexcept
    {
        const Float4 t = weights01 * pair01 + weights23 * pair23;
        return t + t.swapHalves();
    }

    // x holds the input in both halves.
    template <int32_t Output>
    Lanes step(Float4 x, State& s, const Weights& w) noexcept
    {
        const Float4 u = x - s.feedback;
        const Float4 fr = (w.feedbackInput * x + s.ahead) - s.weighted;
        const Float4 out = w.outputInput * u + dot(w.output01, s.pair01, w.output23, s.pair23);
        s.ahead = w.aheadInput * u + dot(w.ahead01, s.pair01, w.ahead23, s.pair23);
        const Float4 swapped01 = s.pair01.swapHalves();
        const Float4 swapped23 = s.pair23.swapHalves();
        const Float4 next01 = w.b01 * u + (w.same01 * s.pair01 + w.cross01 * swapped01);
        const Float4 next23 = w.b23 * u + ((w.from01 * s.pair01 + w.from01s * swapped01) +
                                           (w.same23 * s.pair23 + w.cross23 * swapped23));
        s.pair01 = next01;
        s.pair23 = next23;
        const Float4 saturation = abs(fr) + w.one;
        s.feedback = w.maxFeedback * fr / saturation;
        s.weighted = w.weightedMaxFeedback * fr / saturation;
        Lanes y;
        if constexpr (Output == kLp12 || Output == kLp24)
            out.store(y);
        else if constexpr (Output == kHp12)
        {
            Lanes h;
            (u * w.highPassBlend - out).store(h);
            y = highPass[1].process(highPass[0].process(h));
        }
        else
        {
            Lanes f;
            out.store(f);
            y = highPass[1].process(highPass[0].process(f));
        }
        return y;
    }

    static Float4 input(float left, float right) noexcept
    {
        return Float4::of(left, right, left, right);
    }

    template <int32_t Output>
    Lanes step(const Lanes& x) noexcept
    {
        const Weights w = weights<Output>();
        State s = loadState(w);
        const Lanes y = step<Output>(input(x[0], Channels > 1 ? x[1] : 0.f), s, w);
        storeState(s);
        return y;
    }

    template <int32_t Output>
    void run(float* const* channels, int32_t numFrames) noexcept
    {
        const Weights w = weights<Output>();
        State s = loadState(w);
        for (int32_t i = 0; i < numFrames; ++i)
        {
            const Float4 x =
                input(channels[0][i], Channels > 1 ? channels[Channels > 1 ? 1 : 0][i] : 0.f);
            const Lanes y = step<Output>(x, s, w);
            for (int c = 0; c < Channels; ++c)
                channels[c][i] = y[c];
        }
        storeState(s);
    }

    // The carried feedback terms come from the stored states and the current weights, which
    // may have changed since the last block.
    State loadState(const Weights& w) const noexcept
    {
        State s;
        s.pair01 = Float4::load(pair01);
        s.pair23 = Float4::load(pair23);
        s.feedback = Float4::load(feedback);
        s.ahead = dot(pair(feedbackWeights[0], feedbackWeights[1]), s.pair01,
                      pair(feedbackWeights[2], feedbackWeights[3]), s.pair23);
        s.weighted = w.feedbackInput * s.feedback;
        return s;
    }

    void storeState(const State& s) noexcept
    {
        s.pair01.store(pair01);
        s.pair23.store(pair23);
        s.feedback.store(feedback);
    }

    void updateStages() noexcept
    {
        const LadderTuning tuning = ladderTuning(cutoff, sampleRate);
        warpedCutoff = tuning.warpedHz;
        if (usesHighPass()) tuneHighPass();
        loop = ladderLoop(warpedCutoff, sampleRate, tuning.gain);
        updateFeedbackWeights();
    }

    // The high-pass pair follows the cutoff only while an output uses it; a mode that takes
    // it up tunes it first.
    bool usesHighPass() const noexcept { return filterMode == kHp12 || filterMode == kBp; }
    void tuneHighPass() noexcept
    {
        highPass[0].tune(warpedCutoff, sampleRate);
        highPass[1].tune(warpedCutoff, sampleRate);
    }

    void updateFeedbackWeights() noexcept
    {
        feedbackInput = resonanceAmount * loop.lp24Input;
        aheadInput = resonanceAmount * loop.lp24NextInput;
        for (std::size_t j = 0; j < 4; ++j)
        {
            feedbackWeights[j] = resonanceAmount * loop.lp24[j];
            aheadWeights[j] = resonanceAmount * loop.lp24Next[j];
        }
    }

    float warpedCutoff = kMaxCutoffHz;
    LadderLoop loop{};
    Lanes pair01{};
    Lanes pair23{};
    std::array<FirstOrder<Channels>, 2> highPass{};
    Lanes feedback{};
    float feedbackInput = 0.f;
    std::array<float, 4> feedbackWeights{};
    float aheadInput = 0.f;
    std::array<float, 4> aheadWeights{};
    float highPassBlend = 1.f;
    int32_t filterMode = kLp12;
};

} // namespace Tolvek::Dsp::Filter
