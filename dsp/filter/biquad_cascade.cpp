/*
 * Designs one trapezoidal state-variable section: g = tan(pi fc / fs) and the damping 1/Q give the
 * integrator gains a1..a3, and the type picks how the input, band output v1 and low output v2 are
 * mixed; the two-section (odd) types get sqrt(Q) per section.
 */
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
    const float g = std::tan(kPi * cutoffHz * sampleRateRecip);
    const float damping = 1.f / sectionQ;
    BiquadCoefficients c;
    c.a1 = 1.f / (1.f + g * (g + damping));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
    switch (type)
    {
    case 0:
    case 1:
        c.input = 0.f;
        c.low = 1.f;
        break;
    case 2:
    case 3:
        c.band = -damping;
        c.low = -1.f;
        break;
    case 4:
    case 5:
        // Scaled by 1/Q so the band-pass peaks at 1 whatever the resonance.
        c.input = 0.f;
        c.band = damping;
        break;
    // Band-stop: the input minus the band output times 1/Q.
    default:
        c.band = -damping;
        break;
    }
    return c;
}

} // namespace Tolvek::Dsp::Filter
