#pragma once

// Note lengths in whole notes of the note-value lists, index for index with their texts, and
// the read of a list entry by a list parameter's plain value. Saved states hold the index, so
// entries keep their place. [audio]

#include <array>
#include <cstddef>

namespace Tolvek::Components
{

// The list that starts with "Instant" (0): envelope stage times, the slots' sample-and-hold
// periods.
inline constexpr std::array<float, 22> noteValueTable{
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

// The same list without "Instant" ("1/64T" ... "4"): LFO cycles, delay times.
inline constexpr std::array<float, 21> timedNoteValueTable = []
{
    std::array<float, 21> lengths{};
    for (std::size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = noteValueTable[i + 1];
    return lengths;
}();

// A list parameter's plain value is its table index. The converter keeps it in
// range, but a corrupt or hand-written value must not read outside the table
// on the audio thread, so it takes the nearest end instead (NaN the first).
template <std::size_t N>
constexpr float noteTableEntry(const std::array<float, N>& table, float plain) noexcept
{
    static_assert(N > 0);
    if (!(plain > 0.f)) return table[0];
    if (plain >= static_cast<float>(N - 1)) return table[N - 1];
    return table[static_cast<std::size_t>(plain)];
}

} // namespace Tolvek::Components
