#pragma once

// A module input that slots modulate. The module reads the combination of
// every attached connection once per run:
// - Addition: the sum of amount * value, a bipolar offset; 0 when unconnected.
// - Multiplication: one gain factor per connection, multiplied together; 1
//   when unconnected. For amount a >= 0 the factor is 1 - a (1 - v), so a
//   source at 1 leaves the target alone and a source at 0 scales it by 1 - a;
//   for a < 0 it is 1 + a v, so a source at 0 leaves it alone and a source
//   at 1 scales it by 1 - |a|.

#include "components/modulation/pins/connection_pin.h"

#include <type_traits>

namespace Tolvek::Components::Modulation
{

struct Addition
{
};

struct Multiplication
{
};

template <typename Combine>
class TargetPin final : public ConnectionPin
{
    static_assert(std::is_same_v<Combine, Addition> || std::is_same_v<Combine, Multiplication>);

public:
    using ConnectionPin::ConnectionPin;

    void setValue(float) noexcept override {}

    float getValue() const noexcept override
    {
        if constexpr (std::is_same_v<Combine, Addition>)
        {
            float sum = 0.f;
            for (const Connection* c : connections)
                sum += c->amount * c->value;
            return sum;
        }
        else
        {
            float product = 1.f;
            for (const Connection* c : connections)
            {
                const float rest = c->amount >= 0.f ? 1.f : 0.f;
                product *= 1.f - c->amount * (rest - c->value);
            }
            return product;
        }
    }

    float neutralValue() const noexcept override
    {
        return std::is_same_v<Combine, Multiplication> ? 1.f : 0.f;
    }
};

} // namespace Tolvek::Components::Modulation
