#include "dsp/filter/moog.h"

#include <cmath>
#include <numbers>

namespace Tolvek::Dsp::Filter
{

LadderTuning ladderTuning(float cutoffHz, float fs) noexcept
{
    const float tanX = std::tan(kPi * cutoffHz / fs);
    LadderTuning tuning;
    tuning.warpedHz = clamp(tanX * fs / kPi, 20.f, 22000.f);
    // t = tan(2x - pi/2) = -(1 - tan^2 x) / (2 tan x) for x = pi fc / fs, so one tangent
    // serves both. Above fs/4 the blend sees fs/4, where tan x is 1.
    const float tanQ = cutoffHz < 0.25f * fs ? tanX : 1.f;
    const float t = -(1.f - tanQ * tanQ) / (2.f * tanQ);
    LadderGain& g = tuning.gain;
    g.k = t / (t - 0.5f);
    // t rounds to a tiny value of either sign near fs/4; the blend is 0 there.
    if (g.k < 0.f) g.k = 0.f;
    const float oneMinusK = 1.f - g.k;
    g.compensation = std::sqrt(1.f / std::sqrt(0.25f * g.k * g.k + oneMinusK * oneMinusK));
    return tuning;
}

float ladderHighPassBlend(float resonance) noexcept
{
    return (1.f - std::tanh(2.7f * resonance)) * 0.75f + 0.25f;
}

LadderLoop ladderLoop(float warpedHz, float fs, const LadderGain& gain) noexcept
{
    // Bilinear one-pole low-pass: a = fs / (pi w), y = ((x + x1) - (1 - a) y1) / (a + 1),
    // written y = g x + z with the carried z = g x1 + p y1, so z' = (1 + p) g x + p z.
    const double a = static_cast<double>(fs) / (std::numbers::pi * static_cast<double>(warpedHz));
    const double g = 1.0 / (a + 1.0);
    const double p = (a - 1.0) / (a + 1.0);
    const double q = (1.0 + p) * g;
    const double k = gain.k;
    const double c = gain.compensation;
    // Stage inputs u, y1, k y2, y3 and outputs y1..y4 as weights of (u, z0, z1, z2, z3):
    //   y1 = g u + z0,  y2 = g y1 + z1,  y3 = g k y2 + z2,  y4 = g y3 + z3.
    const std::array<double, 5> y1 = {g, 1.0, 0.0, 0.0, 0.0};
    const std::array<double, 5> y2 = {g * g, g, 1.0, 0.0, 0.0};
    const std::array<double, 5> y3 = {g * k * y2[0], g * k * y2[1], g * k, 1.0, 0.0};
    const std::array<double, 5> y4 = {g * y3[0], g * y3[1], g * y3[2], g, 1.0};
    // z' of stage i = (1 + p) g in_i + p z_i.
    const std::array<double, 5> next[4] = {
        {q, p, 0.0, 0.0, 0.0},
        {q * y1[0], q * y1[1], p, 0.0, 0.0},
        {q * k * y2[0], q * k * y2[1], q * k * y2[2], p, 0.0},
        {q * y3[0], q * y3[1], q * y3[2], q * y3[3], p},
    };
    LadderLoop loop;
    for (std::size_t i = 0; i < 4; ++i)
    {
        loop.b[i] = static_cast<float>(next[i][0]);
        for (std::size_t j = 0; j < 4; ++j)
            loop.a[i][j] = static_cast<float>(next[i][j + 1]);
    }
    loop.lp12Input = static_cast<float>(y2[0]);
    std::array<double, 5> lp24{};
    for (std::size_t j = 0; j < 5; ++j)
        lp24[j] = c * ((1.0 - k) * y2[j] + y4[j]);
    loop.lp24Input = static_cast<float>(lp24[0]);
    for (std::size_t j = 0; j < 4; ++j)
    {
        loop.lp12[j] = static_cast<float>(y2[j + 1]);
        loop.lp24[j] = static_cast<float>(lp24[j + 1]);
    }
    // lp24 . z' = sum over i of lp24_i (next_i . (u, z)).
    std::array<double, 5> lp24Next{};
    for (std::size_t j = 0; j < 5; ++j)
        for (std::size_t i = 0; i < 4; ++i)
            lp24Next[j] += lp24[i + 1] * next[i][j];
    loop.lp24NextInput = static_cast<float>(lp24Next[0]);
    for (std::size_t j = 0; j < 4; ++j)
        loop.lp24Next[j] = static_cast<float>(lp24Next[j + 1]);
    return loop;
}

} // namespace Tolvek::Dsp::Filter
