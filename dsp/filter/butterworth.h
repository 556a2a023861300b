#pragma once

// Butterworth low-pass, high-pass, band-pass or band-stop designed from the analog prototype
// by frequency transformation and the bilinear transform (without prewarping), run as
// second-order sections in series (direct form II). Design is out of line; the step is inline.
//
// Coefficients and section states are double: the noise bank's 8 Hz band at 88.2 kHz has
// 1 + a1 + a2 = 3.6e-7, three f32 steps, so f32 coefficients move its peak by +0.5 dB and
// f32 states add another 0.25 dB of rounding error. Input and output stay f32.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Tolvek::Dsp::Filter
{

class Butterworth
{
public:
    enum Type : int32_t
    {
        kLowPass = 0,
        kHighPass = 1,
        kBandPass = 2,
        kBandStop = 3,
    };

    // Prototype orders above this would not fit the section storage once the band
    // transformations double them.
    static constexpr int32_t kMaxOrder = 8;
    static constexpr int32_t kMaxSections = kMaxOrder;

    // An unconfigured filter: no sections and output gain 0, so it outputs silence.
    Butterworth() noexcept = default;

    // [ui] Designs the filter. order is clamped to 1..kMaxOrder; f1 is the edge for low- and
    // high-pass, f1 and f2 the band edges otherwise (Hz). An unknown type gets no sections and
    // passes its input.
    Butterworth(float fs, int32_t type, int32_t order, float f1, float f2) noexcept;

    // [audio] Output gain relative to the normalised response (1 restores it). An
    // unconfigured filter stays silent.
    void setGain(float gain) noexcept { outputGain_ = designed_ ? gain / designGain_ : 0.0; }

    // [audio] Clears the section states.
    void reset() noexcept
    {
        w1_.fill(0.0);
        w2_.fill(0.0);
    }

    // [audio] One sample through every section.
    float process(float in) noexcept
    {
        double x = in;
        for (std::size_t s = 0; s < static_cast<std::size_t>(sectionCount_); ++s)
            x = section(s, x);
        return static_cast<float>(x * outputGain_);
    }

    int32_t sectionCount() const noexcept { return sectionCount_; }
    // Denominator and numerator of section i (a0 = b0 = 1).
    double a1(int32_t i) const noexcept { return a1_[static_cast<std::size_t>(i)]; }
    double a2(int32_t i) const noexcept { return a2_[static_cast<std::size_t>(i)]; }
    double b1(int32_t i) const noexcept { return b1_[static_cast<std::size_t>(i)]; }
    double b2(int32_t i) const noexcept { return b2_[static_cast<std::size_t>(i)]; }
    // Gain of the unnormalised sections at the reference frequency (DC, Nyquist, or the
    // lower band edge times sqrt 2).
    double designGain() const noexcept { return designGain_; }
    double outputGain() const noexcept { return outputGain_; }
    int32_t order() const noexcept { return order_; }
    int32_t type() const noexcept { return type_; }
    float centreHz() const noexcept { return f0_; }
    float q() const noexcept { return q_; }

private:
    double section(std::size_t s, double x) noexcept
    {
        // The older state first: then only one multiply and one subtraction lie between one
        // sample's w and the next.
        const double w = (x - a2_[s] * w2_[s]) - a1_[s] * w1_[s];
        const double y = w + b1_[s] * w1_[s] + b2_[s] * w2_[s];
        w2_[s] = w1_[s];
        w1_[s] = w;
        return y;
    }

    std::array<double, kMaxSections> a1_{};
    std::array<double, kMaxSections> a2_{};
    std::array<double, kMaxSections> b1_{};
    std::array<double, kMaxSections> b2_{};
    std::array<double, kMaxSections> w1_{};
    std::array<double, kMaxSections> w2_{};
    int32_t sectionCount_ = 0;
    bool designed_ = false;
    double designGain_ = 1.0;
    double outputGain_ = 0.0;
    int32_t order_ = 0;
    int32_t type_ = kBandPass;
    float sampleRate_ = 0.f;
    float f1_ = 0.f;
    float f2_ = 0.f;
    float f0_ = 0.f;
    float q_ = 0.f;
};

} // namespace Tolvek::Dsp::Filter
