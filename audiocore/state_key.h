#pragma once

// A parameter's key in the saved component state: its host tag as unsigned
// decimal text, e.g. "131077". The processor writes and reads values under
// it and the controller reads them, so both spell it through this one type,
// and both take a stored value by the same rule.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tolvek::AudioCore
{

struct StateKey
{
    explicit StateKey(uint32_t tag) noexcept
    {
        *std::to_chars(text, text + sizeof(text) - 1, tag).ptr = '\0';
    }
    char text[11]{}; // 4294967295 and the terminator
};

// A stored value no float can hold is damage in the document, not a setting:
// the parameter keeps its default.
inline bool isStorableValue(double stored) noexcept
{
    return std::isfinite(stored) && std::fabs(stored) <= std::numeric_limits<float>::max();
}

} // namespace Tolvek::AudioCore
