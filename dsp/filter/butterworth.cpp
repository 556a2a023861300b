#include "dsp/filter/butterworth.h"

#include "dsp/scalar_math.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace Tolvek::Dsp::Filter
{

namespace
{

using Complex = std::complex<float>;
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
    const float theta = kPi / (2.f * static_cast<float>(order)) + kHalfPi;
    const float rotation = static_cast<float>(i) * kPi / static_cast<float>(order);
    return {std::cos(theta + rotation), std::sin(theta + rotation)};
}

// z = (2/w + p) / (2/w - p).
Complex bilinear(Complex p, float w) noexcept
{
    const float twoOverW = 2.f / w;
    return (twoOverW + p) / (twoOverW - p);
}

bool isReal(Complex z) noexcept
{
    return std::fabs(z.imag()) <= 1e-6f * std::max(1.f, std::abs(z));
}

} // namespace

Butterworth::Butterworth(float fs, int32_t type, int32_t order, float f1, float f2) noexcept
    : order_(order < 1 ? 1 : (order > kMaxOrder ? kMaxOrder : order))
    , type_(type)
    , sampleRate_(fs)
    , f1_(f1)
    , f2_(f2)
{
    designed_ = true;
    const int32_t n = order_;
    PoleSet analog;
    float edgeHz = f1;
    switch (type)
    {
    case kLowPass:
        for (int32_t i = 0; i < n; ++i)
            analog.add(prototypePole(i, n));
        break;
    case kHighPass:
        for (int32_t i = 0; i < n; ++i)
            analog.add(1.f / prototypePole(i, n));
        break;
    case kBandPass:
    case kBandStop:
    {
        f0_ = std::sqrt(f1 * f2);
        q_ = f0_ / (f2 - f1);
        edgeHz = f0_;
        for (int32_t i = 0; i < n; ++i)
        {
            const Complex p = prototypePole(i, n);
            const Complex h = type == kBandPass ? p / (2.f * q_) : 1.f / (2.f * q_ * p);
            const Complex r = std::sqrt(h * h - 1.f);
            analog.add(h + r);
            analog.add(h - r);
        }
        break;
    }
    default:
        outputGain_ = 1.f;
        return;
    }

    const float w = kTwoPi * edgeHz / fs;
    PoleSet digital;
    for (int32_t i = 0; i < analog.count; ++i)
        digital.add(bilinear(analog.poles[static_cast<std::size_t>(i)], w));
    const int32_t poleCount = digital.count;

    // Zeros: the band-stop's sit at the images of +-j, the notch frequency f0.
    const float fourOverW2 = 4.f / (w * w);
    const Complex notchZero = Complex(fourOverW2 - 1.f, 4.f / w) / (fourOverW2 + 1.f);
    auto zeroAt = [&](int32_t i) -> Complex
    {
        switch (type)
        {
        case kLowPass:
            return -1.f;
        case kHighPass:
            return 1.f;
        case kBandPass:
            return i < poleCount / 2 ? 1.f : -1.f;
        default:
            return i < poleCount / 2 ? notchZero : std::conj(notchZero);
        }
    };

    // Gain of the unnormalised sections at the reference frequency.
    float gain = 1.f;
    if (type == kLowPass || type == kHighPass)
    {
        const float at = type == kLowPass ? 1.f : -1.f;
        for (int32_t i = 0; i < poleCount; ++i)
            gain *= 2.f / std::abs(at - digital.poles[static_cast<std::size_t>(i)]);
    }
    else
    {
        const float phi = kTwoPi * f1 / fs;
        const Complex e(std::cos(phi), std::sin(phi));
        gain = std::sqrt(2.f);
        for (int32_t i = 0; i < poleCount; ++i)
            gain *=
                std::abs(e - zeroAt(i)) / std::abs(e - digital.poles[static_cast<std::size_t>(i)]);
    }
    designGain_ = gain;
    outputGain_ = 1.f / gain;

    // Sections: each complex pole with its conjugate, real poles two at a time, and a
    // first-order section for a last real pole of an odd low- or high-pass.
    float b1 = 0.f;
    float b2 = 0.f;
    switch (type)
    {
    case kLowPass:
        b1 = 2.f;
        b2 = 1.f;
        break;
    case kHighPass:
        b1 = -2.f;
        b2 = 1.f;
        break;
    case kBandPass:
        b1 = 0.f;
        b2 = -1.f;
        break;
    default:
        b1 = -2.f * notchZero.real();
        b2 = std::norm(notchZero);
        break;
    }
    auto addSection = [&](float a1, float a2, float n1, float n2)
    {
        const auto s = static_cast<std::size_t>(sectionCount_++);
        a1_[s] = a1;
        a2_[s] = a2;
        b1_[s] = n1;
        b2_[s] = n2;
    };
    float pendingReal = 0.f;
    bool hasPendingReal = false;
    for (int32_t i = 0; i < poleCount; ++i)
    {
        const Complex z = digital.poles[static_cast<std::size_t>(i)];
        if (!isReal(z))
        {
            if (z.imag() > 0.f) addSection(-2.f * z.real(), std::norm(z), b1, b2);
            continue;
        }
        if (hasPendingReal)
        {
            addSection(-(pendingReal + z.real()), pendingReal * z.real(), b1, b2);
            hasPendingReal = false;
        }
        else
        {
            pendingReal = z.real();
            hasPendingReal = true;
        }
    }
    if (hasPendingReal) addSection(-pendingReal, 0.f, type == kHighPass ? -1.f : 1.f, 0.f);
}

} // namespace Tolvek::Dsp::Filter
