#pragma once

// A parameter's key in the saved component state: its host tag as unsigned
// decimal text, e.g. "131077". The processor writes and reads values under
// it and the controller reads them, so both spell it through this one type.

#include <charconv>
#include <cstdint>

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

} // namespace Tolvek::AudioCore
