#pragma once

// The filter's Type list ("---", "LP12" ... "AnlgBP") and the kernel mode each entry selects.
// The list index is stored in saved states, so entries keep their place.

#include <array>
#include <cstdint>

namespace Tolvek::Components::Filter
{

inline constexpr int32_t kTypeCount = 15;
inline constexpr int32_t kNoMode = -1; // the type does not use this kernel

// Biquad cascade types: 0 "LP12", 1 "LP24", 2 "HP12", 3 "HP24", 4 "BP6", 5 "BP12", 6 "BS6",
// 7 "BS12".
inline constexpr std::array<int32_t, kTypeCount> biquadTypeMap{
    kNoMode, 0, 1, 2, 3, 4, 5, 6, 7, kNoMode, kNoMode, kNoMode, kNoMode, kNoMode, kNoMode};

// Comb modes: 1 "CombSym" (both channels alike), 3 "CombAsym" (right channel's delayed term
// inverted); both interpolate the fractional delay.
inline constexpr std::array<int32_t, kTypeCount> combModeMap{
    kNoMode, kNoMode, kNoMode, kNoMode, kNoMode, kNoMode, kNoMode, kNoMode,
    kNoMode, 1,       3,       kNoMode, kNoMode, kNoMode, kNoMode};

// Ladder outputs: 0 "AnlgLP12", 1 "AnlgLP24", 2 "AnlgHP12", 3 "AnlgBP".
inline constexpr std::array<int32_t, kTypeCount> ladderModeMap{
    kNoMode, kNoMode, kNoMode, kNoMode, kNoMode, kNoMode, kNoMode, kNoMode,
    kNoMode, kNoMode, kNoMode, 0,       1,       2,       3};

} // namespace Tolvek::Components::Filter
