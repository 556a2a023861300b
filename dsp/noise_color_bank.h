#pragma once

// Tilts white noise with four band-passes (8, 120, 1600 and 20000 Hz) whose gains follow one
// colour from -10 (bright) to +10 (dark), with an output gain that keeps the loudness
// roughly level. The bands are held by value: a bank without a sample rate outputs silence.

#include "dsp/cpu_features.h"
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
        lanes.w1.fill(0.0);
        lanes.w2.fill(0.0);
    }

    // [audio] One coloured sample for one white sample; bands alternate in sign so their
    // overlapping skirts add up without a hole between the centres. The four band sections run
    // side by side (two per SSE register, four per AVX2 register, the same values either way)
    // and are summed in double before the one rounding to f32.
    float process(float white) noexcept
    {
        // One step has nothing to share between lanes: the baseline build, which gives the
        // same value, without a dispatch.
        float out;
        if (bandPassSections)
            run<true>(&white, &out, 1);
        else
            run<false>(&white, &out, 1);
        return out;
    }

    // [audio] process for n samples; out may be white itself.
    void process(const float* white, float* out, int32_t n) noexcept
    {
#if TOLVEK_DSP_AVX2_PATH
        if (hasAvx2())
        {
            if (bandPassSections)
                runAvx2<true>(white, out, n);
            else
                runAvx2<false>(white, out, n);
            return;
        }
#endif
        if (bandPassSections)
            run<true>(white, out, n);
        else
            run<false>(white, out, n);
    }

    float color() const noexcept
    {
        return colorValue;
    }
    float outputGain() const noexcept
    {
        return outputGainLinear;
    }
    const Filter::Butterworth& band(std::size_t i) const noexcept
    {
        return bands[i];
    }
    float weight(std::size_t i) const noexcept
    {
        return weights[i];
    }

private:
    // A section's recursion w = x - a1 w1 - a2 w2 costs a multiply and a subtraction between
    // two samples. Samples go in pairs: the first as that step, the second from the same two
    // states, w' = (x' - a1 x) + a1 a2 w2 + (a1^2 - a2) w1, so both wait on one multiply-add.
    //
    // BandPass: every section's numerator is 1 - z^-2 (b1 = 0, b2 = -1), as the bank's
    // order-1 band-passes are by design, so the output is w - w2 with two multiplies fewer.
    template <bool BandPass, typename V>
    static V output(V w, V w1, V w2, V b1, V b2, V gain) noexcept
    {
        if constexpr (BandPass)
            return (w - w2) * gain;
        else
            return (w + b1 * w1 + b2 * w2) * gain;
    }

    template <bool BandPass>
    void run(const float* white, float* out, int32_t n) noexcept
    {
        // Locals, so the float stores cannot send the band states through memory.
        const auto low = [](const std::array<double, kBandCount>& a)
        { return Double2::load(&a[0]); };
        const auto high = [](const std::array<double, kBandCount>& a)
        { return Double2::load(&a[2]); };
        const Double2 a1L = low(lanes.a1), a1H = high(lanes.a1);
        const Double2 a2L = low(lanes.a2), a2H = high(lanes.a2);
        const Double2 b1L = low(lanes.b1), b1H = high(lanes.b1);
        const Double2 b2L = low(lanes.b2), b2H = high(lanes.b2);
        const Double2 c1L = low(lanes.c1), c1H = high(lanes.c1);
        const Double2 c2L = low(lanes.c2), c2H = high(lanes.c2);
        const Double2 gL = low(lanes.gain), gH = high(lanes.gain);
        Double2 w1L = low(lanes.w1), w1H = high(lanes.w1);
        Double2 w2L = low(lanes.w2), w2H = high(lanes.w2);
        const Double2 bankGain = Double2::broadcast(outputGainLinear);
        int32_t k = 0;
        for (; k + 2 <= n; k += 2)
        {
            const Double2 x0 = Double2::broadcast(white[k]);
            const Double2 x1 = Double2::broadcast(white[k + 1]);
            const Double2 wAL = (x0 - a2L * w2L) - a1L * w1L;
            const Double2 wAH = (x0 - a2H * w2H) - a1H * w1H;
            const Double2 wBL = ((x1 - a1L * x0) + c2L * w2L) + c1L * w1L;
            const Double2 wBH = ((x1 - a1H * x0) + c2H * w2H) + c1H * w1H;
            // Bands (0 + 2) and (1 + 3) of each sample, then their sum.
            const Double2 sumA = output<BandPass>(wAL, w1L, w2L, b1L, b2L, gL) +
                                 output<BandPass>(wAH, w1H, w2H, b1H, b2H, gH);
            const Double2 sumB = output<BandPass>(wBL, wAL, w1L, b1L, b2L, gL) +
                                 output<BandPass>(wBH, wAH, w1H, b1H, b2H, gH);
            ((Double2::lows(sumA, sumB) + Double2::highs(sumA, sumB)) * bankGain)
                .storeFloats(out + k);
            w2L = wAL;
            w2H = wAH;
            w1L = wBL;
            w1H = wBH;
        }
        if (k < n)
        {
            const Double2 x = Double2::broadcast(white[k]);
            const Double2 wL = (x - a2L * w2L) - a1L * w1L;
            const Double2 wH = (x - a2H * w2H) - a1H * w1H;
            const Double2 sum = output<BandPass>(wL, w1L, w2L, b1L, b2L, gL) +
                                output<BandPass>(wH, w1H, w2H, b1H, b2H, gH);
            out[k] = static_cast<float>(sum.sum() * static_cast<double>(outputGainLinear));
            w2L = w1L;
            w2H = w1H;
            w1L = wL;
            w1H = wH;
        }
        w1L.store(&lanes.w1[0]);
        w1H.store(&lanes.w1[2]);
        w2L.store(&lanes.w2[0]);
        w2H.store(&lanes.w2[2]);
    }

#if TOLVEK_DSP_AVX2_PATH
    // As run, all four bands in one register. [audio] Only when hasAvx2().
    template <bool BandPass>
    TOLVEK_DSP_TARGET_AVX2 void runAvx2(const float* white, float* out, int32_t n) noexcept;
#endif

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
        // The paired step's weights: a1^2 - a2 and a1 a2.
        alignas(16) std::array<double, kBandCount> c1{};
        alignas(16) std::array<double, kBandCount> c2{};
        alignas(16) std::array<double, kBandCount> w1{};
        alignas(16) std::array<double, kBandCount> w2{};
    };

    std::array<Filter::Butterworth, kBandCount> bands{};
    BandLanes lanes{};
    bool bandPassSections = false;
    std::array<float, kBandCount> weights{};
    float colorValue = 0.f;
    float outputGainLinear = 1.f;
};

} // namespace Tolvek::Dsp
