#pragma once

// Theoretical responses of the RC one-pole pair, for judging measured levels.

#include <cmath>
#include <complex>
#include <numbers>

namespace Vantle::Test
{

// Coefficient of the RC discretisation: high-pass y = a(y1 + x - x1), low-pass
// y = (1-a)y1 + a x, with a = RC/(RC+dt) or dt/(RC+dt) and RC = 1/(2 pi fc).
inline double rcOnePoleAlpha(double cutoffHz, double sampleRate, bool highPass)
{
    const double dt = 1.0 / sampleRate;
    if (cutoffHz <= 0.0) return highPass ? 1.0 : 0.0;
    const double rc = 1.0 / (2.0 * std::numbers::pi * cutoffHz);
    return highPass ? rc / (rc + dt) : dt / (rc + dt);
}

// |H(e^jw)| in dB of the discrete RC one-pole above at probeHz.
inline double rcOnePoleGainDb(double cutoffHz, double sampleRate, bool highPass, double probeHz)
{
    const double a = rcOnePoleAlpha(cutoffHz, sampleRate, highPass);
    const std::complex<double> zInv =
        std::polar(1.0, -2.0 * std::numbers::pi * probeHz / sampleRate);
    const std::complex<double> h =
        highPass ? a * (1.0 - zInv) / (1.0 - a * zInv) : a / (1.0 - (1.0 - a) * zInv);
    return 20.0 * std::log10(std::abs(h));
}

// The analog first-order prototype, for probes well below Nyquist.
inline double analogOnePoleGainDb(double cutoffHz, bool highPass, double probeHz)
{
    const double r = probeHz / cutoffHz;
    const double mag = highPass ? r / std::sqrt(1.0 + r * r) : 1.0 / std::sqrt(1.0 + r * r);
    return 20.0 * std::log10(mag);
}

} // namespace Vantle::Test
