#include "dsp/filter/moog.h"

#include <cmath>

namespace Tolvek::Dsp::Filter
{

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

} // namespace Tolvek::Dsp::Filter
