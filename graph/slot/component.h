#pragma once

// The product's two kinds of modulation slot, sharing one processor:
// - Component, the user slots Slot1..Slot8: Source and Target are list
//   parameters that index the pin tables.
// - FixComponent, the fixed routes: source and target pins are set once when
//   the engine graph is built; their Source and Target parameters exist but
//   are never read.

#include "components/modulation/slot/component.h"

#include <cstdint>

namespace Vantle::Slot
{

class Component : public Tolvek::Components::Modulation::Slot::Component
{
public:
    // Direction 1 looks in the source table, anything else in the target
    // table; an index outside the table names no pin (0). [audio]
    int32_t pinId(int32_t index, int32_t direction) const noexcept override;
};

class FixComponent : public Component
{
public:
    // The index is ignored. [audio]
    int32_t pinId(int32_t index, int32_t direction) const noexcept override;

    // Pins as (pin index << 16) | module id; amount is the normalized Depth
    // (1.0 = +100 %, 0.5 = 0 %). [ui]
    void setFixedRoute(int32_t source, int32_t target, float amount);

    int32_t sourcePin = 0;
    int32_t targetPin = 0;
};

} // namespace Vantle::Slot
