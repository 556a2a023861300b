#pragma once

// Lookup of a note-value table by a list parameter's plain value. [audio]

#include <array>
#include <cstddef>

namespace Tolvek::Components::Effect
{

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

} // namespace Tolvek::Components::Effect
