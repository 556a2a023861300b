#pragma once

// One packing names both a parameter (its host tag) and a modulation pin:
// the index in the high 16 bits, the module's component id in the low 16.

#include <cstdint>

namespace Tolvek::AudioCore
{

// Computed in unsigned 32-bit arithmetic so an index of 0x8000 or more wraps
// into the sign bit instead of overflowing.
constexpr int32_t makeId(int32_t index, int32_t componentId) noexcept
{
    return static_cast<int32_t>((static_cast<uint32_t>(index) << 16) |
                                static_cast<uint32_t>(componentId));
}

} // namespace Tolvek::AudioCore
