#include "dsp/filter/moog.h"

#include <cmath>
#include <numbers>

namespace Tolvek::Dsp::Filter
{

namespace
{

struct LinearStep
{
    std::array<double, 4> z{};
    double lp12 = 0.0;
    double lp24 = 0.0;
};

// One step of the four low-pass stages in their own form, y = g (x + x1) + p y1 written as
// y = g x + z with the carried z = g x1 + p y1, and the blend of the 24 dB output.
LinearStep linearStep(double g, double p, const LadderGain& gain, double u,
                      const std::array<double, 4>& z) noexcept
{
    const double k = gain.k;
    LinearStep s;
    const double y1 = g * u + z[0];
    s.z[0] = g * u + p * y1;
    const double y2 = g * y1 + z[1];
    s.z[1] = g * y1 + p * y2;
    const double v = k * y2;
    const double y3 = g * v + z[2];
    s.z[2] = g * v + p * y3;
    const double y4 = g * y3 + z[3];
    s.z[3] = g * y3 + p * y4;
    s.lp12 = y2;
    s.lp24 = gain.compensation * ((1.0 - k) * y2 + y4);
    return s;
}

} // namespace

float ladderWarpedCutoff(float cutoffHz, float fs) noexcept
{
    const float warped = std::tan(kPi * cutoffHz / fs) * fs / kPi;
    return clamp(warped, 20.f, 22000.f);
}

LadderGain ladderGain(float cutoffHz, float fs) noexcept
{
    const float fc = cutoffHz < 0.25f * fs ? cutoffHz : 0.25f * fs;
    const float t = std::tan(kTwoPi * fc / fs - kHalfPi);
    LadderGain g;
    g.k = t / (t - 0.5f);
    // tan(-0) rounds to a tiny value of either sign near fs/4; the blend is 0 there.
    if (g.k < 0.f) g.k = 0.f;
    const float oneMinusK = 1.f - g.k;
    g.compensation = std::sqrt(1.f / std::sqrt(0.25f * g.k * g.k + oneMinusK * oneMinusK));
    return g;
}

float ladderHighPassBlend(float resonance) noexcept
{
    return (1.f - std::tanh(2.7f * resonance)) * 0.75f + 0.25f;
}

LadderLoop ladderLoop(float warpedHz, float fs, const LadderGain& gain) noexcept
{
    // Bilinear one-pole low-pass: a = fs / (pi w), y = ((x + x1) - (1 - a) y1) / (a + 1).
    const double a = static_cast<double>(fs) / (std::numbers::pi * static_cast<double>(warpedHz));
    const double g = 1.0 / (a + 1.0);
    const double p = (a - 1.0) / (a + 1.0);

    LadderLoop loop;
    const LinearStep fromInput = linearStep(g, p, gain, 1.0, {});
    for (std::size_t i = 0; i < 4; ++i)
        loop.b[i] = static_cast<float>(fromInput.z[i]);
    loop.lp12Input = static_cast<float>(fromInput.lp12);
    loop.lp24Input = static_cast<float>(fromInput.lp24);
    for (std::size_t j = 0; j < 4; ++j)
    {
        std::array<double, 4> unit{};
        unit[j] = 1.0;
        const LinearStep fromState = linearStep(g, p, gain, 0.0, unit);
        for (std::size_t i = 0; i < 4; ++i)
            loop.a[i][j] = static_cast<float>(fromState.z[i]);
        loop.lp12[j] = static_cast<float>(fromState.lp12);
        loop.lp24[j] = static_cast<float>(fromState.lp24);
    }
    return loop;
}

} // namespace Tolvek::Dsp::Filter
