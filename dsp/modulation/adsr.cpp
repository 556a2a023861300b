#include "dsp/modulation/adsr.h"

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
    switch (stage_)
    {
    case kAttack:
        if (!(t > attack_))
        {
            level_ = t * attackRecip_;
            return level_;
        }
        [[fallthrough]];
    case kDecay:
    {
        stage_ = kDecay;
        const float u = t - attack_;
        if (u > decay_)
        {
            level_ = sustain_;
            stage_ = kSustain;
            return sustain_;
        }
        level_ = 1.f + curve(u * decayRecip_) * (sustain_ - 1.f);
        return level_;
    }
    case kSustain:
        level_ = sustain_;
        return level_;
    case kRelease:
        if (t > release_)
        {
            stage_ = kIdle;
            return 0.f;
        }
        return level_ - curve(t * releaseRecip_) * level_;
    default:
        level_ = 0.f;
        return 0.f;
    }
}

} // namespace Tolvek::Dsp::Modulation
