#pragma once

#include "parameter/converter.h"

namespace Tolvek::Parameter
{

// Curve through three points: minimum at normalized 0, mid at 0.5, maximum
// at 1. Suits frequencies and times, where a knob should spend its travel
// evenly across the audible or musical span rather than across the numbers.
template <int N>
class Exponential final : public Converter<N>
{
public:
    // The curve comes from the exact arguments; only the range ends are
    // rounded to N decimals.
    Exponential(float minimum, float maximum, float mid) noexcept
        : Converter<N>(minimum, maximum)
        , curve{0.f, maximum - minimum, mid - minimum, 1.f - (maximum - minimum) / (mid - minimum)}
    {
    }

    float scale(float normalizedDistance) const noexcept override
    {
        const float sign = normalizedDistance >= 0.f ? 1.f : -1.f;
        const float a = sign * normalizedDistance;
        return sign * a / ((a - 1.f) * curve.y + a) * (curve.end - curve.start);
    }

    // At minimum 1/u is infinite and the result comes out as 0.
    float toNormalized(float plain) const noexcept override
    {
        const float u = (plain - this->minimum() - curve.start) / (curve.end - curve.start);
        return -1.f / ((1.f / u - 1.f) / curve.y - 1.f);
    }

private:
    struct Curve
    {
        float start; // always 0
        float end;   // maximum - minimum
        float mid;   // mid - minimum
        float y;     // bend: 1 - (maximum - minimum) / (mid - minimum)
    };
    Curve curve;
};

} // namespace Tolvek::Parameter
