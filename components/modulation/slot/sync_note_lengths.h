#pragma once

// Sample-and-hold periods of a modulation slot's Sync list ("Instant", "1/64T" ... "4"), in
// whole notes. 0 means the source passes through every run.

#include "components/note_value_table.h"

#include <cstddef>

namespace Tolvek::Components::Modulation::Slot
{

// Note length of a Sync list value; values outside the list count as
// "Instant".
constexpr float syncNoteLength(float listValue) noexcept
{
    if (!(listValue >= 0.f) || listValue >= static_cast<float>(noteValueTable.size())) return 0.f;
    return noteValueTable[static_cast<std::size_t>(listValue)];
}

} // namespace Tolvek::Components::Modulation::Slot
