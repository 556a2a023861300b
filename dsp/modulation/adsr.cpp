#include "dsp/modulation/adsr.h"

#include <algorithm>
#include <cmath>

namespace Tolvek::Dsp::Modulation
{

namespace
{

// 10^4.8 and its base-2 logarithm: curve(x) = 1 - 0.5^(x log2(10^4.8)) = 1 - 10^(-4.8 x).
struct CurveConstants
{
    float range;
    float log2Range;
};

const CurveConstants& curveConstants() noexcept
{
    static const CurveConstants constants = []
    {
        const auto range = static_cast<float>(std::pow(10.0, 4.8));
        return CurveConstants{range, static_cast<float>(std::log(range) / std::log(2.0))};
    }();
    return constants;
}

} // namespace

float Adsr::curve(float x) noexcept
{
    return static_cast<float>(1.0 -
                              std::pow(0.5, static_cast<double>(x) * curveConstants().log2Range));
}

float Adsr::process(float t) noexcept
{
    switch (currentStage)
    {
    case kAttack:
        if (!(t > attackLength))
        {
            currentLevel = t * attackRecip;
            return currentLevel;
        }
        [[fallthrough]];
    case kDecay:
    {
        currentStage = kDecay;
        // An attack lengthened during the decay puts the note back before the decay's start;
        // the curve of a negative time grows without bound, so the decay waits at its top.
        const float u = std::max(t - attackLength, 0.f);
        if (u > decayLength)
        {
            currentLevel = sustainLevel;
            currentStage = kSustain;
            return sustainLevel;
        }
        currentLevel = 1.f + curve(u * decayRecip) * (sustainLevel - 1.f);
        return currentLevel;
    }
    case kSustain:
        currentLevel = sustainLevel;
        return currentLevel;
    case kRelease:
        if (t > releaseLength)
        {
            currentStage = kIdle;
            return 0.f;
        }
        return currentLevel - curve(t * releaseRecip) * currentLevel;
    default:
        currentLevel = 0.f;
        return 0.f;
    }
}

} // namespace Tolvek::Dsp::Modulation
