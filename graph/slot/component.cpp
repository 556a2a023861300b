/*
 * Resolves a slot's pin ids. A user slot maps its Source or Target list index through the pin
 * tables, and an out-of-range index gives pin 0. A fixed slot ignores the index and returns the
 * pins stored by setFixedRoute.
 */
#include "graph/slot/component.h"

#include "components/modulation/slot/processor.h"
#include "graph/slot/pin_tables.h"

#include <array>
#include <cstddef>

namespace Vantle::Slot
{

namespace
{

template <std::size_t N>
int32_t lookup(const std::array<int32_t, N>& table, int32_t index) noexcept
{
    // Bounds-checked on both sides, so negative indexes and indexes of N or more give 0.
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? table[static_cast<std::size_t>(index)]
               : 0;
}

} // namespace

int32_t Component::pinId(int32_t index, int32_t direction) const noexcept
{
    return direction == Tolvek::Components::Modulation::kSource ? lookup(ModSourcePinTable, index)
                                                                : lookup(ModTargetPinTable, index);
}

int32_t FixComponent::pinId(int32_t, int32_t direction) const noexcept
{
    return direction == Tolvek::Components::Modulation::kSource ? sourcePin : targetPin;
}

void FixComponent::setFixedRoute(int32_t source, int32_t target, float amount)
{
    sourcePin = source;
    targetPin = target;
    // Depth is written as an ordinary parameter, so the route's strength stays editable after this
    // call.
    setParameter(Tolvek::Components::Modulation::Slot::Param::kDepth, amount);
}

} // namespace Vantle::Slot
