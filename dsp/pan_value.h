#pragma once

// Equal-power gain pair for a value in -1..1: A = cos((v + 1) pi/4), B = sin((v + 1) pi/4),
// so A^2 + B^2 = 1 everywhere and v = 0 gives 0.7071 to each side. Used for pan, balance,
// unison width and dry/wet.

#include "dsp/scalar_math.h"

#include <cmath>

namespace Tolvek::Dsp
{

class PanValue
{
public:
    struct Gains
    {
        float a;
        float b;
    };

    PanValue() noexcept { setValue(0.5f); }

    // [audio] v clamped to -1..1; cos and sin run only when the value changes (or is NaN).
    Gains setValue(float v) noexcept
    {
        v = clamp(v, min, max);
        if (differs(v, position) || std::isnan(v) || std::isnan(position)) computeGains(v);
        position = v;
        return {cosGain, sinGain};
    }

    float value() const noexcept { return position; }
    float gainA() const noexcept { return cosGain; }
    float gainB() const noexcept { return sinGain; }
    Gains gains() const noexcept { return {cosGain, sinGain}; }

private:
    void computeGains(float v) noexcept
    {
        const float b = clamp(v + 1.f, 0.f, 2.f) * kQuarterPi;
        cosGain = std::cos(b);
        sinGain = std::sin(b);
    }

    float cosGain = 0.f;
    float sinGain = 0.f;
    float min = -1.f;
    float max = 1.f;
    float position = 0.f;
};

} // namespace Tolvek::Dsp
