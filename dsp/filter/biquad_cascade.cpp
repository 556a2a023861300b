#include "dsp/filter/biquad_cascade.h"

#include <cmath>

namespace Tolvek::Dsp::Filter
{

float biquadSectionQ(int32_t type, float q) noexcept
{
    return (type & 1) != 0 ? std::sqrt(q) : q;
}

BiquadCoefficients designBiquad(int32_t type, float cutoffHz, float sampleRateRecip,
                                float sectionQ) noexcept
{
    const float k = std::tan(kPi * cutoffHz * sampleRateRecip);
    const float kk = k * k;
    const float n = 1.f / (k / sectionQ + 1.f + kk);
    BiquadCoefficients c;
    c.a1 = 2.f * (kk - 1.f) * n;
    c.a2 = (1.f - k / sectionQ + kk) * n;
    switch (type)
    {
    case 0:
    case 1:
        c.b0 = kk * n;
        c.b1 = 2.f * c.b0;
        c.b2 = c.b0;
        break;
    case 2:
    case 3:
        c.b0 = n;
        c.b1 = -2.f * n;
        c.b2 = n;
        break;
    case 4:
    case 5:
        c.b0 = k / sectionQ * n;
        c.b1 = 0.f;
        c.b2 = -c.b0;
        break;
    default:
        c.b0 = (1.f + kk) * n;
        c.b1 = 2.f * (kk - 1.f) * n;
        c.b2 = c.b0;
        break;
    }
    return c;
}

} // namespace Tolvek::Dsp::Filter
