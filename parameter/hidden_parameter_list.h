#pragma once

// Tags the controller keeps from the host. The parameters still exist in the
// engine and are saved when persistent; only the host and editor never see
// them (fixed settings such as Osc2's sync mode, and rows kept for layout).

#include "parameter/component_ids.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Tolvek::Parameter
{

inline constexpr std::array<int32_t, 51> HiddenParameterList{
    makeTag(1, 22), makeTag(2, 22), makeTag(3, 22), makeTag(4, 22), makeTag(1, 32), makeTag(2, 32),
    makeTag(3, 32), makeTag(4, 32), makeTag(1, 14), makeTag(2, 14), makeTag(3, 14), makeTag(4, 14),
    makeTag(1, 15), makeTag(2, 15), makeTag(0, 15), makeTag(4, 15), makeTag(3, 15), makeTag(1, 16),
    makeTag(2, 16), makeTag(0, 16), makeTag(4, 16), makeTag(3, 16), makeTag(1, 21), makeTag(2, 21),
    makeTag(4, 21), makeTag(3, 21), makeTag(9, 1),  makeTag(8, 1),  makeTag(2, 1),  makeTag(2, 2),
    makeTag(0, 3),  makeTag(9, 2),  makeTag(0, 1),  makeTag(2, 7),  makeTag(2, 11), makeTag(3, 7),
    makeTag(3, 11), makeTag(11, 1), makeTag(12, 1), makeTag(13, 1), makeTag(11, 2), makeTag(12, 2),
    makeTag(13, 2), makeTag(10, 1), makeTag(10, 2), makeTag(3, 37), makeTag(4, 37), makeTag(7, 37),
    makeTag(1, 36), makeTag(5, 9),  makeTag(0, 13)};

constexpr bool isHiddenParameter(int32_t tag) noexcept
{
    return std::find(HiddenParameterList.begin(), HiddenParameterList.end(), tag) !=
           HiddenParameterList.end();
}

} // namespace Tolvek::Parameter
