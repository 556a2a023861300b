#pragma once

#include "parameter/converter.h"

namespace Tolvek::Parameter
{

// Straight line from minimum (normalized 0) to maximum (normalized 1).
// With N = 0 the plain values are whole numbers.
template <int N>
class Linear : public Converter<N>
{
public:
    Linear(float minimum, float maximum) noexcept
        : Converter<N>(minimum, maximum)
    {
    }

    float scale(float normalizedDistance) const noexcept final
    {
        return normalizedDistance * this->range();
    }

    float toPlain(float normalized) const noexcept override
    {
        const float plain = clamp01(normalized) * this->range() + this->minimum();
        if constexpr (N == 0)
            return roundToDecimals<0>(plain);
        else
            return plain;
    }

    float toNormalized(float plain) const noexcept override
    {
        return (plain - this->minimum()) / this->range();
    }

    bool isContinuous() const noexcept override { return N != 0; }
};

} // namespace Tolvek::Parameter
