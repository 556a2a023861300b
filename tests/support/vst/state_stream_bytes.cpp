/*
 * Builds state stream bytes by hand: a length word, then the text and its NUL.
 */
#include "tests/support/vst/state_stream_bytes.h"

namespace Vantle::Test
{

std::vector<char> lengthWordBytes(std::int32_t word)
{
    const auto u = static_cast<std::uint32_t>(word);
    // The shifts fix the byte order whatever the machine's own: 3 gives 03 00 00 00, and -1 gives
    // FF FF FF FF.
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
            static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

std::vector<char> stateStreamBytes(std::string_view text)
{
    std::vector<char> bytes = lengthWordBytes(static_cast<std::int32_t>(text.size() + 1));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back('\0');
    return bytes;
}

} // namespace Vantle::Test
