/*
 * Builds twiddle and bit-reversal tables once for a fixed size, then turns two real sine spectra
 * into two tables per call with one complex radix-2 inverse FFT. The real and imaginary work
 * arrays are overwritten on every call, so an instance serves one call at a time.
 */
#include "dsp/generator/wavetable/sine_series_synthesizer.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace Tolvek::Dsp::Generator::Wavetable
{

SineSeriesSynthesizer::SineSeriesSynthesizer(int32_t size)
    : length(size)
    , twiddleRe(static_cast<std::size_t>(size / 2))
    , twiddleIm(static_cast<std::size_t>(size / 2))
    , bitReversed(static_cast<std::size_t>(size))
    , realPart(static_cast<std::size_t>(size))
    , imagPart(static_cast<std::size_t>(size))
{
    const auto n = static_cast<std::size_t>(size);
    // Only n/2 twiddles are needed: a pass of length len uses exp(2 pi i j / len) for j < len/2,
    // found at index j * n/len.
    for (std::size_t k = 0; k < n / 2; ++k)
    {
        // Inverse transform: positive exponent.
        const double angle =
            2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        twiddleRe[k] = std::cos(angle);
        twiddleIm[k] = std::sin(angle);
    }
    uint32_t bits = 0;
    // bits = log2(n), e.g. 12 for 4096.
    while ((std::size_t{1} << bits) < n)
        ++bits;
    for (std::size_t i = 0; i < n; ++i)
    {
        uint32_t r = 0;
        // Reverses the low bits of i: for n = 8, i = 1 (001) maps to 4 (100).
        for (uint32_t b = 0; b < bits; ++b)
            r |= ((static_cast<uint32_t>(i) >> b) & 1u) << (bits - 1 - b);
        bitReversed[i] = r;
    }
}

void SineSeriesSynthesizer::synthesize(std::span<const double> spectrumA,
                                       std::span<const double> spectrumB, std::span<float> outA,
                                       std::span<float> outB) noexcept
{
    const auto n = static_cast<std::size_t>(length);
    double* re = realPart.data();
    double* im = imagPart.data();

    // C[j] = A[j] + i B[j], stored in bit-reversed order for the in-place radix-2 passes.
    for (std::size_t j = 0; j < n; ++j)
    {
        re[bitReversed[j]] = spectrumA[j];
        im[bitReversed[j]] = spectrumB[j];
    }
    // Butterflies of length 2, 4, ... n, each joining two half-length transforms; after the last
    // pass the arrays hold the inverse transform with no 1/n scaling, matching the series as
    // written.
    for (std::size_t len = 2; len <= n; len *= 2)
    {
        const std::size_t half = len / 2;
        const std::size_t stride = n / len;
        for (std::size_t start = 0; start < n; start += len)
        {
            for (std::size_t j = 0; j < half; ++j)
            {
                const double wr = twiddleRe[j * stride];
                const double wi = twiddleIm[j * stride];
                const std::size_t p = start + j;
                const std::size_t q = p + half;
                const double vr = re[q] * wr - im[q] * wi;
                const double vi = re[q] * wi + im[q] * wr;
                re[q] = re[p] - vr;
                im[q] = im[p] - vi;
                re[p] += vr;
                im[p] += vi;
            }
        }
    }

    // The transforms of the real spectra A and B are conjugate-symmetric, so
    //   Im(TA[k]) = (Im C[k] - Im C[N-k]) / 2,   Im(TB[k]) = (Re C[N-k] - Re C[k]) / 2.
    outA[0] = 0.f;
    outB[0] = 0.f;
    // Entry 0 stays zero because every sine vanishes there; for k >= 1 the mirror index m runs
    // from n-1 down to 1.
    for (std::size_t k = 1; k < n; ++k)
    {
        const std::size_t m = n - k;
        outA[k] = static_cast<float>(0.5 * (im[k] - im[m]));
        outB[k] = static_cast<float>(0.5 * (re[m] - re[k]));
    }
}

} // namespace Tolvek::Dsp::Generator::Wavetable
