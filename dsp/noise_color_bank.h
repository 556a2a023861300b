#pragma once

// Tilts white noise with four band-passes (8, 120, 1600 and 20000 Hz) whose gains follow one
// colour from -10 (bright) to +10 (dark), with an output gain that keeps the loudness
// roughly level. The bands are held by value: a bank without a sample rate outputs silence.

#include "dsp/double2.h"
#include "dsp/filter/butterworth.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Tolvek::Dsp
{

class NoiseColorBank
{
public:
    static constexpr std::size_t kBandCount = 4;
    static constexpr std::array<float, kBandCount> kCentreHz = {8.f, 120.f, 1600.f, 20000.f};
    // Lower band edge as a fraction of the centre; the upper edge is centre / kEdgeRatio.
    static constexpr float kEdgeRatio = 0.43f;
    static constexpr float kMaxColor = 10.f;

    NoiseColorBank() noexcept;

    // [ui] Redesigns the four bands for fs (their states start at zero), keeping the colour.
    void setSampleRate(float fs) noexcept;

    // [audio] Colour -10..10 (clamped); four exponentials when it changes.
    void setColor(float color) noexcept;

    // [audio] Clears the band states.
    void reset() noexcept
    {
        lanes_.w1.fill(0.0);
        lanes_.w2.fill(0.0);
    }

    // [audio] One coloured sample for one white sample; bands alternate in sign so their
    // overlapping skirts add up without a hole between the centres. Each band's section is
    // exactly its Butterworth's step (same operations in the same order); the four run side by
    // side, two per register, and are summed in double before the one rounding to f32.
    float process(float white) noexcept
    {
        float out;
        process(&white, &out, 1);
        return out;
    }

    // [audio] process for n samples; out may be white itself.
    void process(const float* white, float* out, int32_t n) noexcept
    {
        if (bandPassSections_)
            run<true>(white, out, n);
        else
            run<false>(white, out, n);
    }

    float color() const noexcept { return color_; }
    float outputGain() const noexcept { return outputGain_; }
    const Filter::Butterworth& band(std::size_t i) const noexcept { return bands_[i]; }
    float weight(std::size_t i) const noexcept { return weights_[i]; }

private:
    // BandPass: every section's numerator is 1 - z^-2 (b1 = 0, b2 = -1), as the bank's
    // order-1 band-passes are by design, so the output is w - w2 with two multiplies fewer.
    template <bool BandPass>
    void run(const float* white, float* out, int32_t n) noexcept
    {
        // Locals, so the float stores cannot send the band states through memory.
        const Double2 a1Low = Double2::load(&lanes_.a1[0]), a1High = Double2::load(&lanes_.a1[2]);
        const Double2 a2Low = Double2::load(&lanes_.a2[0]), a2High = Double2::load(&lanes_.a2[2]);
        const Double2 b1Low = Double2::load(&lanes_.b1[0]), b1High = Double2::load(&lanes_.b1[2]);
        const Double2 b2Low = Double2::load(&lanes_.b2[0]), b2High = Double2::load(&lanes_.b2[2]);
        const Double2 gLow = Double2::load(&lanes_.gain[0]), gHigh = Double2::load(&lanes_.gain[2]);
        Double2 w1Low = Double2::load(&lanes_.w1[0]), w1High = Double2::load(&lanes_.w1[2]);
        Double2 w2Low = Double2::load(&lanes_.w2[0]), w2High = Double2::load(&lanes_.w2[2]);
        const float bankGain = outputGain_;
        for (int32_t k = 0; k < n; ++k)
        {
            const Double2 x = Double2::broadcast(white[k]);
            const Double2 wLow = (x - a2Low * w2Low) - a1Low * w1Low;
            const Double2 wHigh = (x - a2High * w2High) - a1High * w1High;
            Double2 yLow;
            Double2 yHigh;
            if constexpr (BandPass)
            {
                yLow = (wLow - w2Low) * gLow;
                yHigh = (wHigh - w2High) * gHigh;
            }
            else
            {
                yLow = (wLow + b1Low * w1Low + b2Low * w2Low) * gLow;
                yHigh = (wHigh + b1High * w1High + b2High * w2High) * gHigh;
            }
            w2Low = w1Low;
            w2High = w1High;
            w1Low = wLow;
            w1High = wHigh;
            out[k] = static_cast<float>((yLow + yHigh).sum() * bankGain);
        }
        w1Low.store(&lanes_.w1[0]);
        w1High.store(&lanes_.w1[2]);
        w2Low.store(&lanes_.w2[0]);
        w2High.store(&lanes_.w2[2]);
    }

    void updateGains() noexcept;

    // The first section of every band, one band per lane: the bank's bands are single
    // sections, and their state lives here while the Butterworth objects keep the designs.
    struct BandLanes
    {
        alignas(16) std::array<double, kBandCount> a1{};
        alignas(16) std::array<double, kBandCount> a2{};
        alignas(16) std::array<double, kBandCount> b1{};
        alignas(16) std::array<double, kBandCount> b2{};
        alignas(16) std::array<double, kBandCount> gain{};
        alignas(16) std::array<double, kBandCount> w1{};
        alignas(16) std::array<double, kBandCount> w2{};
    };

    std::array<Filter::Butterworth, kBandCount> bands_{};
    BandLanes lanes_{};
    bool bandPassSections_ = false;
    std::array<float, kBandCount> weights_{};
    float color_ = 0.f;
    float outputGain_ = 1.f;
};

} // namespace Tolvek::Dsp
