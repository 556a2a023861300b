#pragma once

// Sample-and-hold periods of a modulation slot's Sync list, in whole notes,
// index for index with the list ("Instant", "1/64T" ... "4"). 0 means the
// source passes through every run.

#include <array>
#include <cstddef>

namespace Tolvek::Components::Modulation::Slot
{

inline constexpr std::array<float, 22> kSyncNoteLengths{
    0.f,         // Instant
    1.f / 96.f,  // 1/64T
    1.f / 64.f,  // 1/64
    1.f / 48.f,  // 1/32T
    3.f / 128.f, // 1/64D
    1.f / 32.f,  // 1/32
    1.f / 24.f,  // 1/16T
    3.f / 64.f,  // 1/32D
    1.f / 16.f,  // 1/16
    1.f / 12.f,  // 1/8T
    3.f / 32.f,  // 1/16D
    1.f / 8.f,   // 1/8
    1.f / 6.f,   // 1/4T
    3.f / 16.f,  // 1/8D
    1.f / 4.f,   // 1/4
    1.f / 3.f,   // 1/2T
    3.f / 8.f,   // 1/4D
    1.f / 2.f,   // 1/2
    3.f / 4.f,   // 1/2D
    1.f,         // 1
    2.f,         // 2
    4.f,         // 4
};

// Note length of a Sync list value; values outside the list count as
// "Instant".
constexpr float syncNoteLength(float listValue) noexcept
{
    if (!(listValue >= 0.f) || listValue >= static_cast<float>(kSyncNoteLengths.size())) return 0.f;
    return kSyncNoteLengths[static_cast<std::size_t>(listValue)];
}

} // namespace Tolvek::Components::Modulation::Slot
