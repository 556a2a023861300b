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
    void setGain(float gain) noexcept
    {
        outputGainLinear = designed ? gain / designGainLinear : 0.0;
    }

    // [audio] Clears the section states.
    void reset() noexcept
    {
        w1.fill(0.0);
        w2.fill(0.0);
    }

    // [audio] One sample through every section.
    float process(float in) noexcept
    {
        double x = in;
        for (std::size_t s = 0; s < static_cast<std::size_t>(activeSections); ++s)
            x = section(s, x);
        return static_cast<float>(x * outputGainLinear);
    }

    int32_t sectionCount() const noexcept { return activeSections; }
    // Denominator and numerator of section i (a0 = b0 = 1).
    double a1(int32_t i) const noexcept { return denominator1[static_cast<std::size_t>(i)]; }
    double a2(int32_t i) const noexcept { return denominator2[static_cast<std::size_t>(i)]; }
    double b1(int32_t i) const noexcept { return numerator1[static_cast<std::size_t>(i)]; }
    double b2(int32_t i) const noexcept { return numerator2[static_cast<std::size_t>(i)]; }
    // Gain of the unnormalised sections at the reference frequency (DC, Nyquist, or the
    // lower band edge times sqrt 2).
    double designGain() const noexcept { return designGainLinear; }
    double outputGain() const noexcept { return outputGainLinear; }
    int32_t order() const noexcept { return filterOrder; }
    int32_t type() const noexcept { return filterType; }
    float centreHz() const noexcept { return f0; }
    float q() const noexcept { return qFactor; }

private:
    double section(std::size_t s, double x) noexcept
    {
        // The older state first: then only one multiply and one subtraction lie between one
        // sample's w and the next.
        const double w = (x - denominator2[s] * w2[s]) - denominator1[s] * w1[s];
        const double y = w + numerator1[s] * w1[s] + numerator2[s] * w2[s];
        w2[s] = w1[s];
        w1[s] = w;
        return y;
    }

    std::array<double, kMaxSections> denominator1{};
    std::array<double, kMaxSections> denominator2{};
    std::array<double, kMaxSections> numerator1{};
    std::array<double, kMaxSections> numerator2{};
    std::array<double, kMaxSections> w1{};
    std::array<double, kMaxSections> w2{};
    int32_t activeSections = 0;
    bool designed = false;
    double designGainLinear = 1.0;
    double outputGainLinear = 0.0;
    int32_t filterOrder = 0;
    int32_t filterType = kBandPass;
    float sampleRate = 0.f;
    float lowEdgeHz = 0.f;
    float highEdgeHz = 0.f;
    float f0 = 0.f;
    float qFactor = 0.f;
};

} // namespace Tolvek::Dsp::Filter
