#pragma once

// Biquad low-pass, high-pass, band-pass or band-stop, as one section or two identical
// sections in series, on up to four lanes. Each section is a trapezoidal state-variable filter:
// the bilinear transform with prewarping of the analog section, the response a direct-form
// biquad would have, but with the two integrators' outputs as its state. Those are in the
// signal's own units at every cutoff, so a cutoff or resonance that jumps while the signal
// plays carries the state over as it is; a direct form's states are scaled by the
// coefficients they were made with, and a jump to a low cutoff turned them into a rumble tens
// of dB above the signal.

#include "dsp/filter/base.h"
#include "dsp/filter/lanes.h"
#include "dsp/float4.h"
#include "dsp/scalar_math.h"

#include <cstdint>

namespace Tolvek::Dsp::Filter
{

// The integrators' gains (from g = tan(pi fc / fs) and the damping 1/Q) and the weights
// that mix the input, the band output and the low output into the section's output. The
// defaults pass the input through.
struct BiquadCoefficients
{
    float a1 = 1.f;
    float a2 = 0.f;
    float a3 = 0.f;
    float input = 1.f;
    float band = 0.f;
    float low = 0.f;
};

// Q of each section: the two-section (odd) types split the resonance as sqrt(Q) per section.
float biquadSectionQ(int32_t type, float q) noexcept;

// Bilinear design with prewarping (g = tan(pi fc / fs)) for the section Q given.
BiquadCoefficients designBiquad(int32_t type, float cutoffHz, float sampleRateRecip,
                                float sectionQ) noexcept;

template <int Channels = 2>
class BiquadCascade final : public Base
{
    static_assert(Channels >= 1 && Channels <= 4, "a lane vector holds four channels");

public:
    // Even types run one section, odd types two.
    enum Type : int32_t
    {
        kLp12 = 0,
        kLp24 = 1,
        kHp12 = 2,
        kHp24 = 3,
        kBp6 = 4,
        kBp12 = 5,
        kBs6 = 6,
        kBs12 = 7,
    };

    static constexpr float kMinCutoffHz = 20.f;
    static constexpr float kMaxCutoffHz = 22000.f;

    BiquadCascade() noexcept
    {
        // Resonance holds Q; 0.5 is the Q of resonance 0, so the kernel is usable as built.
        resonanceAmount = 0.5f;
        updateCoefficients();
    }

    // [audio] Hz, clamped to 20..22000.
    void setCutoff(float hz) noexcept override
    {
        hz = clamp(hz, kMinCutoffHz, kMaxCutoffHz);
        if (!differs(hz, cutoff)) return;
        cutoff = hz;
        updateCoefficients();
    }

    // [audio] 0..1, stored as Q = 0.5..16 (getResonance returns Q).
    void setResonance(float resonance) noexcept override
    {
        const float q = clamp(resonance, 0.f, 1.f) * 15.5f + 0.5f;
        if (!differs(q, resonanceAmount)) return;
        resonanceAmount = q;
        updateCoefficients();
    }

    void setSampleRate(float fs) noexcept override
    {
        if (!differs(fs, sampleRate)) return;
        Base::setSampleRate(fs);
        updateCoefficients();
    }

    void reset() noexcept override
    {
        stageA1 = Lanes{};
        stageA2 = Lanes{};
        stageB1 = Lanes{};
        stageB2 = Lanes{};
    }

    // [audio] Type 0..7 (clamped).
    void setType(int32_t type) noexcept
    {
        filterType = type < kLp12 ? kLp12 : (type > kBs12 ? kBs12 : type);
        twoStages = (filterType & 1) != 0;
        updateCoefficients();
    }
    int32_t getType() const noexcept { return filterType; }
    bool hasTwoStages() const noexcept { return twoStages; }
    // The Q each section actually uses.
    float getSectionQ() const noexcept { return sectionQ; }

    // [audio] One step per lane.
    Lanes process(const Lanes& x) noexcept
    {
        Lanes y = section(x, stageA1, stageA2);
        if (twoStages) y = section(y, stageB1, stageB2);
        return y;
    }

    // [audio] In place over numFrames frames of channels[0 .. Channels-1].
    void processBlock(float* const* channels, int32_t numFrames) noexcept
    {
        if (twoStages)
            run<true>(channels, numFrames);
        else
            run<false>(channels, numFrames);
    }

private:
    // s1 and s2 hold the band and low integrators' states.
    Lanes section(const Lanes& x, Lanes& s1, Lanes& s2) const noexcept
    {
        const BiquadCoefficients& k = coefficients;
        Lanes y;
        for (int c = 0; c < Channels; ++c)
        {
            const float v3 = x[c] - s2[c];
            const float v1 = k.a1 * s1[c] + k.a2 * v3;
            const float v2 = s2[c] + k.a2 * s1[c] + k.a3 * v3;
            s1[c] = (v1 + v1) - s1[c];
            s2[c] = (v2 + v2) - s2[c];
            y[c] = k.input * x[c] + k.band * v1 + k.low * v2;
        }
        return y;
    }

    // The block loop keeps the channels side by side in one Float4, with the operations of
    // section() in the same order per lane. Left to itself the compiler paired the scalar
    // lanes through general registers and spilled the states, a store and reload on every
    // frame's recursion that made the block slower than the step.
    struct WideCoefficients
    {
        Float4 a1, a2, a3, input, band, low;
    };

    static Float4 section(const WideCoefficients& k, Float4 x, Float4& s1, Float4& s2) noexcept
    {
        const Float4 v3 = x - s2;
        const Float4 v1 = k.a1 * s1 + k.a2 * v3;
        const Float4 v2 = (s2 + k.a2 * s1) + k.a3 * v3;
        s1 = (v1 + v1) - s1;
        s2 = (v2 + v2) - s2;
        return (k.input * x + k.band * v1) + k.low * v2;
    }

    // From the samples in registers: storing them and loading all four lanes at once would
    // stall every frame.
    static Float4 input(float* const* channels, int32_t i) noexcept
    {
        const auto lane = [&](int c) { return c < Channels ? channels[c][i] : 0.f; };
        return Float4::of(lane(0), lane(1), lane(2), lane(3));
    }

    template <bool TwoStages>
    void run(float* const* channels, int32_t numFrames) noexcept
    {
        const WideCoefficients k{
            Float4::broadcast(coefficients.a1),   Float4::broadcast(coefficients.a2),
            Float4::broadcast(coefficients.a3),   Float4::broadcast(coefficients.input),
            Float4::broadcast(coefficients.band), Float4::broadcast(coefficients.low)};
        Float4 s1 = Float4::load(stageA1), s2 = Float4::load(stageA2);
        Float4 t1 = Float4::load(stageB1), t2 = Float4::load(stageB2);
        for (int32_t i = 0; i < numFrames; ++i)
        {
            Float4 y = section(k, input(channels, i), s1, s2);
            if constexpr (TwoStages) y = section(k, y, t1, t2);
            Lanes out;
            y.store(out);
            for (int c = 0; c < Channels; ++c)
                channels[c][i] = out[c];
        }
        s1.store(stageA1);
        s2.store(stageA2);
        t1.store(stageB1);
        t2.store(stageB2);
    }

    void updateCoefficients() noexcept
    {
        sectionQ = biquadSectionQ(filterType, resonanceAmount);
        coefficients = designBiquad(filterType, cutoff, sampleRateRecip, sectionQ);
    }

    int32_t filterType = kLp12;
    bool twoStages = false;
    Lanes stageA1{};
    Lanes stageA2{};
    Lanes stageB1{};
    Lanes stageB2{};
    BiquadCoefficients coefficients{};
    float sectionQ = 0.5f;
};

} // namespace Tolvek::Dsp::Filter
