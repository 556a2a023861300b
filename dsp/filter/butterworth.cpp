/*
 * Designs a Butterworth filter as second-order sections: prototype poles on the unit circle are
 * moved to the wanted type by inversion or the band transformation, mapped to z by the bilinear
 * transform, paired into sections that share the type's numerator, and the product response at a
 * reference frequency sets the output gain.
 */
#include "dsp/filter/butterworth.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace Tolvek::Dsp::Filter
{

namespace
{

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
// Each band transformation turns one prototype pole into two, so at most twice the order.
constexpr int32_t kMaxPoles = 2 * Butterworth::kMaxOrder;

struct PoleSet
{
    std::array<Complex, kMaxPoles> poles{};
    int32_t count = 0;

    void add(Complex p) noexcept { poles[static_cast<std::size_t>(count++)] = p; }
};

// Left half of the unit circle, evenly spaced, mirror-symmetric about the real axis.
Complex prototypePole(int32_t i, int32_t order) noexcept
{
    const double n = order;
    // The angle is pi/(2n) + pi/2 + i pi/n; for n = 2 the poles sit at 3pi/4 and 5pi/4, that is
    // -0.707 +- 0.707j.
    return std::polar(1.0, kPi / (2.0 * n) + 0.5 * kPi + static_cast<double>(i) * kPi / n);
}

// z = (2/w + p) / (2/w - p).
Complex bilinear(Complex p, double w) noexcept
{
    // Solves s = (2/w)(z - 1)/(z + 1) for z, with the prototype normalised to the edge w in
    // radians per sample.
    const double twoOverW = 2.0 / w;
    return (twoOverW + p) / (twoOverW - p);
}

bool isReal(Complex z) noexcept
{
    return std::fabs(z.imag()) <= 1e-9 * std::max(1.0, std::abs(z));
}

} // namespace

Butterworth::Butterworth(float fs, int32_t type, int32_t order, float f1, float f2) noexcept
    : designed(true)
    , filterOrder(order < 1 ? 1 : (order > kMaxOrder ? kMaxOrder : order))
    , filterType(type)
    , sampleRate(fs)
    , lowEdgeHz(f1)
    , highEdgeHz(f2)
{
    const int32_t n = filterOrder;
    PoleSet analog;
    double edgeHz = f1;
    switch (type)
    {
    case kLowPass:
        for (int32_t i = 0; i < n; ++i)
            analog.add(prototypePole(i, n));
        break;
    case kHighPass:
        for (int32_t i = 0; i < n; ++i)
            analog.add(1.0 / prototypePole(i, n));
        break;
    case kBandPass:
    case kBandStop:
    {
        const double centre = std::sqrt(static_cast<double>(f1) * f2);
        // The centre is the geometric mean of the edges: 100 and 400 Hz give 200 Hz and q = 200 /
        // 300 = 0.667.
        const double q = centre / (static_cast<double>(f2) - f1);
        f0 = static_cast<float>(centre);
        qFactor = static_cast<float>(q);
        edgeHz = centre;
        for (int32_t i = 0; i < n; ++i)
        {
            const Complex p = prototypePole(i, n);
            // Substituting s -> q(s + 1/s) (band-pass, h = p/2q) or its reciprocal (band-stop, h =
            // 1/(2qp)) leaves s^2 - 2hs + 1 = 0, whose two roots h +- r replace p.
            const Complex h = type == kBandPass ? p / (2.0 * q) : 1.0 / (2.0 * q * p);
            const Complex r = std::sqrt(h * h - 1.0);
            analog.add(h + r);
            analog.add(h - r);
        }
        break;
    }
    default:
        outputGainLinear = 1.0;
        return;
    }

    // The band types use the centre here, to which their transformation is normalised.
    const double w = 2.0 * kPi * edgeHz / fs;
    PoleSet digital;
    for (int32_t i = 0; i < analog.count; ++i)
        digital.add(bilinear(analog.poles[static_cast<std::size_t>(i)], w));

    // Numerator of every second-order section; the band-stop's zeros sit at the images of
    // +-j, the notch at f0.
    double b1 = 0.0;
    double b2 = 0.0;
    switch (type)
    {
    case kLowPass:
        // Low-pass gets a double zero at z = -1 (1 + 2z^-1 + z^-2), high-pass the mirror at z = 1,
        // band-pass 1 - z^-2 with zeros at both.
        b1 = 2.0;
        b2 = 1.0;
        break;
    case kHighPass:
        b1 = -2.0;
        b2 = 1.0;
        break;
    case kBandPass:
        b1 = 0.0;
        b2 = -1.0;
        break;
    default:
    {
        const double fourOverW2 = 4.0 / (w * w);
        const Complex notchZero = Complex(fourOverW2 - 1.0, 4.0 / w) / (fourOverW2 + 1.0);
        b1 = -2.0 * notchZero.real();
        // The image lies on the unit circle, so this is 1.
        b2 = std::norm(notchZero);
        break;
    }
    }

    // Sections: each complex pole with its conjugate, real poles two at a time, and a
    // first-order section for the last real pole of an odd low- or high-pass.
    auto addSection = [&](double a1, double a2, double n1, double n2)
    {
        const auto s = static_cast<std::size_t>(activeSections++);
        denominator1[s] = a1;
        denominator2[s] = a2;
        numerator1[s] = n1;
        numerator2[s] = n2;
    };
    double pendingReal = 0.0;
    bool hasPendingReal = false;
    for (int32_t i = 0; i < digital.count; ++i)
    {
        const Complex z = digital.poles[static_cast<std::size_t>(i)];
        if (!isReal(z))
        {
            // Only the upper pole of a conjugate pair makes the section 1 - 2Re(z) z^-1 + |z|^2
            // z^-2; its lower twin is skipped.
            if (z.imag() > 0.0) addSection(-2.0 * z.real(), std::norm(z), b1, b2);
            continue;
        }
        if (hasPendingReal)
        {
            // Two real poles p and q expand to 1 - (p + q) z^-1 + pq z^-2.
            addSection(-(pendingReal + z.real()), pendingReal * z.real(), b1, b2);
            hasPendingReal = false;
        }
        else
        {
            pendingReal = z.real();
            hasPendingReal = true;
        }
    }
    // Numerator 1 - z^-1 for the high-pass, 1 + z^-1 for the low-pass.
    if (hasPendingReal) addSection(-pendingReal, 0.0, type == kHighPass ? -1.0 : 1.0, 0.0);

    // Normalise at DC (low-pass), Nyquist (high-pass) or the lower band edge, where the band
    // types are set to 1/sqrt 2 so that they peak near 1.
    double phi = 0.0;
    double scale = 1.0;
    if (type == kHighPass)
        phi = kPi;
    else if (type == kBandPass || type == kBandStop)
    {
        phi = 2.0 * kPi * static_cast<double>(f1) / fs;
        scale = std::numbers::sqrt2;
    }
    // z1 is z^-1 at the reference angle; the product of every section's response there gives the
    // design gain.
    const Complex z1 = std::polar(1.0, -phi);
    const Complex z2 = z1 * z1;
    Complex h = 1.0;
    for (int32_t i = 0; i < activeSections; ++i)
    {
        const auto s = static_cast<std::size_t>(i);
        h *= (1.0 + numerator1[s] * z1 + numerator2[s] * z2) /
             (1.0 + denominator1[s] * z1 + denominator2[s] * z2);
    }
    designGainLinear = scale * std::abs(h);
    // The output starts where setGain(1) would put it.
    outputGainLinear = 1.0 / designGainLinear;
}

} // namespace Tolvek::Dsp::Filter
