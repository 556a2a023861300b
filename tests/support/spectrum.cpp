/*
 * Computes an amplitude spectrum from a Blackman-Harris window and an in-place radix-2 FFT, then
 * answers two questions on it: the level around one frequency and the strongest line outside a set
 * of excluded frequencies. Both queries treat kMainLobeBins bins on each side of a frequency as
 * its main lobe. A Spectrum left empty by amplitudeSpectrum answers 0 to both.
 */
#include "tests/support/spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>

namespace Vantle::Test
{

namespace
{

// Half-width of the window's main lobe in bins.
constexpr double kMainLobeBins = 4.0;

// Iterative radix-2 transform; the size must be a power of two, which amplitudeSpectrum
// guarantees. The first loop is the bit-reversal permutation: j steps as i with its bits reversed,
// and swapping only when i < j swaps each pair once.
void fft(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Butterfly stages of length 2, 4, ... n; the twiddle w advances by multiplying with step
    // rather than calling polar each time.
    for (std::size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step = std::polar(1.0, angle);
        for (std::size_t start = 0; start < n; start += len)
        {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[start + k];
                const auto v = a[start + k + len / 2] * w;
                a[start + k] = u + v;
                a[start + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

bool inLobe(double hz, std::span<const double> centres, double lobeHz)
{
    // An empty list of centres excludes nothing.
    return std::any_of(centres.begin(), centres.end(),
                       [&](double c) { return std::fabs(hz - c) <= lobeHz; });
}

} // namespace

double Spectrum::amplitudeAt(double hz) const
{
    double best = 0.0;
    for (std::size_t k = 0; k < amplitude.size(); ++k)
    {
        // With binHz 11.72 and hz 1000, bins 82 to 89 lie within the 46.9 Hz lobe; an empty
        // spectrum reads 0.
        if (std::fabs(static_cast<double>(k) * binHz - hz) <= kMainLobeBins * binHz)
            best = std::max(best, amplitude[k]);
    }
    return best;
}

double Spectrum::strongestOutside(std::span<const double> excludedHz, double loHz, double hiHz,
                                  double* atHz) const
{
    double best = 0.0;
    for (std::size_t k = 0; k < amplitude.size(); ++k)
    {
        const double hz = static_cast<double>(k) * binHz;
        if (hz < loHz || hz > hiHz || inLobe(hz, excludedHz, kMainLobeBins * binHz)) continue;
        // Strictly greater, so among equal bins the lowest wins, and *atHz stays untouched when no
        // bin beats 0.
        if (amplitude[k] > best)
        {
            best = amplitude[k];
            if (atHz) *atHz = hz;
        }
    }
    return best;
}

Spectrum amplitudeSpectrum(std::span<const float> x, double sampleRate)
{
    Spectrum s;
    std::size_t n = 1;
    // The largest power of two not above the size: 3000 samples use the first 2048.
    while (n * 2 <= x.size())
        n *= 2;
    // Fewer than 16 usable samples give an empty spectrum with binHz 0.
    if (n < 16) return s;

    std::vector<std::complex<double>> a(n);
    double windowSum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double t = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
        // Periodic 4-term Blackman-Harris: t divides by n, not n - 1.
        const double w = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2.0 * t) -
                         0.01168 * std::cos(3.0 * t);
        windowSum += w;
        a[i] = w * static_cast<double>(x[i]);
    }
    fft(a);
    s.binHz = sampleRate / static_cast<double>(n);
    s.amplitude.resize(n / 2 + 1);
    for (std::size_t k = 0; k <= n / 2; ++k)
        s.amplitude[k] = 2.0 * std::abs(a[k]) / windowSum;
    return s;
}

} // namespace Vantle::Test
