#pragma once

// Biquad low-pass, high-pass, band-pass or band-stop, as one section or two identical
// sections in series, on up to four lanes (transposed direct form II).

#include "dsp/filter/base.h"
#include "dsp/filter/lanes.h"
#include "dsp/scalar_math.h"

#include <cstdint>

namespace Tolvek::Dsp::Filter
{

struct BiquadCoefficients
{
    float b0 = 1.f;
    float b1 = 0.f;
    float b2 = 0.f;
    float a1 = 0.f;
    float a2 = 0.f;
};

// Q of each section: the two-section (odd) types split the resonance as sqrt(Q) per section.
float biquadSectionQ(int32_t type, float q) noexcept;

// Bilinear design with prewarping (K = tan(pi fc / fs)) for the section Q given.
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
        resonance_ = 0.5f;
        updateCoefficients();
    }

    // [audio] Hz, clamped to 20..22000.
    void setCutoff(float hz) noexcept override
    {
        hz = clamp(hz, kMinCutoffHz, kMaxCutoffHz);
        if (!differs(hz, cutoff_)) return;
        cutoff_ = hz;
        updateCoefficients();
    }

    // [audio] 0..1, stored as Q = 0.5..16 (getResonance returns Q).
    void setResonance(float resonance) noexcept override
    {
        const float q = clamp(resonance, 0.f, 1.f) * 15.5f + 0.5f;
        if (!differs(q, resonance_)) return;
        resonance_ = q;
        updateCoefficients();
    }

    void setSampleRate(float fs) noexcept override
    {
        if (!differs(fs, sampleRate_)) return;
        Base::setSampleRate(fs);
        updateCoefficients();
    }

    void reset() noexcept override
    {
        s1_ = Lanes{};
        s2_ = Lanes{};
        t1_ = Lanes{};
        t2_ = Lanes{};
    }

    // [audio] Type 0..7 (clamped).
    void setType(int32_t type) noexcept
    {
        type_ = type < kLp12 ? kLp12 : (type > kBs12 ? kBs12 : type);
        twoStages_ = (type_ & 1) != 0;
        updateCoefficients();
    }
    int32_t getType() const noexcept { return type_; }
    bool hasTwoStages() const noexcept { return twoStages_; }
    // The Q each section actually uses.
    float getSectionQ() const noexcept { return sectionQ_; }

    // [audio] One step per lane.
    Lanes process(const Lanes& x) noexcept
    {
        Lanes y = section(x, s1_, s2_);
        if (twoStages_) y = section(y, t1_, t2_);
        return y;
    }

    // [audio] In place over numFrames frames of channels[0 .. Channels-1].
    void processBlock(float* const* channels, int32_t numFrames) noexcept
    {
        if (twoStages_)
            run<true>(channels, numFrames);
        else
            run<false>(channels, numFrames);
    }

private:
    Lanes section(const Lanes& x, Lanes& s1, Lanes& s2) const noexcept
    {
        Lanes y;
        for (int c = 0; c < Channels; ++c)
        {
            y[c] = c_.b0 * x[c] + s1[c];
            s1[c] = c_.b1 * x[c] + s2[c] - c_.a1 * y[c];
            s2[c] = c_.b2 * x[c] - c_.a2 * y[c];
        }
        return y;
    }

    template <bool TwoStages>
    void run(float* const* channels, int32_t numFrames) noexcept
    {
        Lanes s1 = s1_, s2 = s2_, t1 = t1_, t2 = t2_;
        for (int32_t i = 0; i < numFrames; ++i)
        {
            Lanes x;
            for (int c = 0; c < Channels; ++c)
                x[c] = channels[c][i];
            Lanes y = section(x, s1, s2);
            if constexpr (TwoStages) y = section(y, t1, t2);
            for (int c = 0; c < Channels; ++c)
                channels[c][i] = y[c];
        }
        s1_ = s1;
        s2_ = s2;
        t1_ = t1;
        t2_ = t2;
    }

    void updateCoefficients() noexcept
    {
        sectionQ_ = biquadSectionQ(type_, resonance_);
        c_ = designBiquad(type_, cutoff_, sampleRateRecip_, sectionQ_);
    }

    int32_t type_ = kLp12;
    bool twoStages_ = false;
    Lanes s1_{};
    Lanes s2_{};
    Lanes t1_{};
    Lanes t2_{};
    BiquadCoefficients c_{};
    float sectionQ_ = 0.5f;
};

} // namespace Tolvek::Dsp::Filter
