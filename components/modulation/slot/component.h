#pragma once

// Component of a modulation slot. The slot processor asks it, at every
// note-on, which source and target pins its Source and Target values name;
// the product's user slots answer from their pin tables, its fixed routes
// with the pins they were built with.

#include "audiocore/generic_component.h"
#include "audiocore/object_creator.h"
#include "components/modulation/slot/processor.h"

#include <cstdint>

namespace Tolvek::Components::Modulation::Slot
{

class Component : public AudioCore::GenericComponent<AudioCore::ObjectCreator<Processor>>
{
public:
    // Pin id ((pin index << 16) | module id) for a list index; direction 1
    // source, otherwise target. 0 names no pin. [audio]
    virtual int32_t pinId(int32_t index, int32_t direction) const noexcept = 0;
};

} // namespace Tolvek::Components::Modulation::Slot
