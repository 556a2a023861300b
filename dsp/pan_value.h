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
        v = clamp(v, min_, max_);
        if (differs(v, value_) || std::isnan(v) || std::isnan(value_)) computeGains(v);
        value_ = v;
        return {gainA_, gainB_};
    }

    float value() const noexcept { return value_; }
    float gainA() const noexcept { return gainA_; }
    float gainB() const noexcept { return gainB_; }
    Gains gains() const noexcept { return {gainA_, gainB_}; }

private:
    void computeGains(float v) noexcept
    {
        const float b = clamp(v + 1.f, 0.f, 2.f) * kQuarterPi;
        gainA_ = std::cos(b);
        gainB_ = std::sin(b);
    }

    float gainA_ = 0.f;
    float gainB_ = 0.f;
    float min_ = -1.f;
    float max_ = 1.f;
    float value_ = 0.f;
};

} // namespace Tolvek::Dsp
