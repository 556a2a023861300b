/*
 * Tilts white noise with four band-pass sections whose gains change by -color dB per decade above
 * 10 Hz, sums them and applies an overall gain. The sample rate sets each section's coefficients
 * and copies them into four-wide lanes; the color sets per-band gains. The AVX2 path, built only
 * when TOLVEK_DSP_AVX2_PATH is set, runs the four sections in one register per sample and writes
 * their state back so the next call continues the same filters.
 */
#include "dsp/noise_color_bank.h"

#include "dsp/scalar_math.h"

#include <cmath>

#if TOLVEK_DSP_AVX2_PATH
#include <immintrin.h>
#endif

namespace Tolvek::Dsp
{

namespace
{

const float kLn10 = std::log(10.f);

} // namespace

NoiseColorBank::NoiseColorBank() noexcept
{
    // A band's weight is its distance in decades from 10 Hz, so the tilt is a fixed number of
    // dB per decade.
    for (std::size_t i = 0; i < kBandCount; ++i)
        weights[i] = std::log10(kCentreHz[i]) - 1.f;
}

void NoiseColorBank::setSampleRate(float fs) noexcept
{
    for (std::size_t i = 0; i < kBandCount; ++i)
    {
        const float fc = kCentreHz[i];
        // Edges r fc and fc / r put fc at their geometric mean: r = 0.5 at 1 kHz gives 500 Hz to 2
        // kHz.
        const float lower = kEdgeRatio * fc;
        bands[i] =
            Filter::Butterworth(fs, Filter::Butterworth::kBandPass, 1, lower, fc * fc / lower);
        lanes.a1[i] = bands[i].a1(0);
        lanes.a2[i] = bands[i].a2(0);
        lanes.b1[i] = bands[i].b1(0);
        lanes.b2[i] = bands[i].b2(0);
        // c1 = a1^2 - a2 and c2 = a1 a2 let the wide path get the second of two states straight
        // from the earlier two: w[n+1] = x[n+1] - a1 x[n] + c1 w[n-1] + c2 w[n-2].
        lanes.c1[i] = lanes.a1[i] * lanes.a1[i] - lanes.a2[i];
        lanes.c2[i] = lanes.a1[i] * lanes.a2[i];
    }
    bandPassSections = true;
    for (std::size_t i = 0; i < kBandCount; ++i)
        bandPassSections = bandPassSections && lanes.b1[i] == 0.0 && lanes.b2[i] == -1.0;
    reset();
    // The sections were just rebuilt, so updateGains runs after them to reapply the tilt and
    // refresh the lane gains.
    updateGains();
}

void NoiseColorBank::setColor(float color) noexcept
{
    color = clamp(color, -kMaxColor, kMaxColor);
    if (!differs(color, colorValue)) return;
    colorValue = color;
    // Overall gain 0.5^((|0.14 c| - 0.92 c) / 2): 1 at color 0, about 1.31 at color 1, about 0.69
    // at color -1.
    outputGainLinear = std::pow(0.5f, (std::fabs(0.14f * color) - 0.92f * color) * 0.5f);
    updateGains();
}

void NoiseColorBank::updateGains() noexcept
{
    for (std::size_t i = 0; i < kBandCount; ++i)
    {
        // 10^(-0.05 c w) is -c w dB: color 3 at 1 kHz (weight 2) gives -6 dB, about 0.50.
        bands[i].setGain(std::exp(kLn10 * (colorValue * -0.05f * weights[i])));
        // Bands 1 and 3 enter the sum negated.
        lanes.gain[i] = i % 2 == 0 ? bands[i].outputGain() : -bands[i].outputGain();
    }
}

#if TOLVEK_DSP_AVX2_PATH

namespace
{

// The four band sections in one register, with the operations of NoiseColorBank::run in the
// same order per band, so both builds give the same samples.
template <bool BandPass>
struct WideSections
{
    __m256d a1, a2, b1, b2, c1, c2, gain, w1, w2;

    TOLVEK_DSP_TARGET_AVX2 __m256d output(__m256d w, __m256d v1, __m256d v2) const noexcept
    {
        if constexpr (BandPass)
            return _mm256_mul_pd(_mm256_sub_pd(w, v2), gain);
        else
            return _mm256_mul_pd(
                _mm256_add_pd(_mm256_add_pd(w, _mm256_mul_pd(b1, v1)), _mm256_mul_pd(b2, v2)),
                gain);
    }

    // Samples x0 and x1 from the same two states; yA and yB are their band outputs.
    TOLVEK_DSP_TARGET_AVX2 void pair(__m256d x0, __m256d x1, __m256d& yA, __m256d& yB) noexcept
    {
        // wA is x0's state from the loaded states; wB, x1's state, uses the c1, c2 form so it does
        // not wait on wA.
        const __m256d wA =
            _mm256_sub_pd(_mm256_sub_pd(x0, _mm256_mul_pd(a2, w2)), _mm256_mul_pd(a1, w1));
        const __m256d wB = _mm256_add_pd(
            _mm256_add_pd(_mm256_sub_pd(x1, _mm256_mul_pd(a1, x0)), _mm256_mul_pd(c2, w2)),
            _mm256_mul_pd(c1, w1));
        yA = output(wA, w1, w2);
        yB = output(wB, wA, w1);
        w2 = wA;
        w1 = wB;
    }

    TOLVEK_DSP_TARGET_AVX2 __m256d single(__m256d x) noexcept
    {
        const __m256d w =
            _mm256_sub_pd(_mm256_sub_pd(x, _mm256_mul_pd(a2, w2)), _mm256_mul_pd(a1, w1));
        const __m256d y = output(w, w1, w2);
        w2 = w1;
        w1 = w;
        return y;
    }
};

// Bands (0 + 2) and (1 + 3).
TOLVEK_DSP_TARGET_AVX2 inline __m128d halves(__m256d y) noexcept
{
    return _mm_add_pd(_mm256_castpd256_pd128(y), _mm256_extractf128_pd(y, 1));
}

} // namespace

template <bool BandPass>
TOLVEK_DSP_TARGET_AVX2 void NoiseColorBank::runAvx2(const float* white, float* out,
                                                    int32_t n) noexcept
{
    WideSections<BandPass> s{_mm256_loadu_pd(lanes.a1.data()),   _mm256_loadu_pd(lanes.a2.data()),
                             _mm256_loadu_pd(lanes.b1.data()),   _mm256_loadu_pd(lanes.b2.data()),
                             _mm256_loadu_pd(lanes.c1.data()),   _mm256_loadu_pd(lanes.c2.data()),
                             _mm256_loadu_pd(lanes.gain.data()), _mm256_loadu_pd(lanes.w1.data()),
                             _mm256_loadu_pd(lanes.w2.data())};
    const double bankGain = outputGainLinear;
    int32_t k = 0;
    // Four samples per step, so their band sums come out of one transpose: per sample
    // (band 0 + band 2) + (band 1 + band 3), as run forms them.
    for (; k + 4 <= n; k += 4)
    {
        alignas(32) double x[4];
        _mm256_store_pd(x, _mm256_cvtps_pd(_mm_loadu_ps(white + k)));
        __m256d y0, y1, y2, y3;
        s.pair(_mm256_broadcast_sd(&x[0]), _mm256_broadcast_sd(&x[1]), y0, y1);
        s.pair(_mm256_broadcast_sd(&x[2]), _mm256_broadcast_sd(&x[3]), y2, y3);
        // t02 holds (band 0 + 2, band 1 + 3) for samples 0 and 2, t13 the same for samples 1 and
        // 3; the unpacks interleave them so sums holds samples 0 to 3 in order.
        const __m256d t02 = _mm256_add_pd(_mm256_permute2f128_pd(y0, y2, 0x20),
                                          _mm256_permute2f128_pd(y0, y2, 0x31));
        const __m256d t13 = _mm256_add_pd(_mm256_permute2f128_pd(y1, y3, 0x20),
                                          _mm256_permute2f128_pd(y1, y3, 0x31));
        const __m256d sums =
            _mm256_add_pd(_mm256_unpacklo_pd(t02, t13), _mm256_unpackhi_pd(t02, t13));
        _mm_storeu_ps(out + k, _mm256_cvtpd_ps(_mm256_mul_pd(sums, _mm256_set1_pd(bankGain))));
    }
    // A leftover pair takes one pair step and a two-lane transpose; _mm_storel_pi writes its two
    // floats.
    for (; k + 2 <= n; k += 2)
    {
        __m256d yA, yB;
        s.pair(_mm256_set1_pd(static_cast<double>(white[k])),
               _mm256_set1_pd(static_cast<double>(white[k + 1])), yA, yB);
        const __m128d sumA = halves(yA);
        const __m128d sumB = halves(yB);
        const __m128d pair =
            _mm_mul_pd(_mm_add_pd(_mm_unpacklo_pd(sumA, sumB), _mm_unpackhi_pd(sumA, sumB)),
                       _mm_set1_pd(bankGain));
        _mm_storel_pi(reinterpret_cast<__m64*>(out + k), _mm_cvtpd_ps(pair));
    }
    if (k < n)
    {
        const __m128d sum = halves(s.single(_mm256_set1_pd(static_cast<double>(white[k]))));
        out[k] = static_cast<float>(_mm_cvtsd_f64(_mm_add_sd(sum, _mm_unpackhi_pd(sum, sum))) *
                                    bankGain);
    }
    // Only the states are written back; coefficients and gains stay as they are in the lanes.
    _mm256_storeu_pd(lanes.w1.data(), s.w1);
    _mm256_storeu_pd(lanes.w2.data(), s.w2);
}

// Both variants are instantiated here because the template body lives in this file.
template void NoiseColorBank::runAvx2<true>(const float*, float*, int32_t) noexcept;
template void NoiseColorBank::runAvx2<false>(const float*, float*, int32_t) noexcept;

#endif

} // namespace Tolvek::Dsp
