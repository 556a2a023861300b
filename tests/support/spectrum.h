#pragma once

// Amplitude spectrum for tests that look for what should not be there: aliases, harmonics,
// leftovers of a stolen note. A 4-term Blackman-Harris window keeps a tone's leakage 92 dB
// down outside its main lobe of +-4 bins, so spurious lines down to about -90 dB show.

#include <span>
#include <vector>

namespace Vantle::Test
{

struct Spectrum
{
    std::vector<double> amplitude; // bin k is k * binHz; a sine of amplitude A reads A at its bin
    double binHz = 0.0;

    // The strongest bin within the main lobe around hz.
    double amplitudeAt(double hz) const;
    // The strongest bin between loHz and hiHz that lies outside the main lobes of every
    // frequency in excludedHz; its frequency in *atHz when given.
    double strongestOutside(std::span<const double> excludedHz, double loHz, double hiHz,
                            double* atHz = nullptr) const;
};

// Spectrum of the first power-of-two number of samples of x (at most x.size()).
Spectrum amplitudeSpectrum(std::span<const float> x, double sampleRate);

} // namespace Vantle::Test
