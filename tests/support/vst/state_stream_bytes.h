#pragma once

// The bytes of the plug-in's state stream, built by hand so a test can hand the plug-in
// well-framed and broken streams alike.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vantle::Test
{

// The 4-byte little-endian length word of a state stream.
std::vector<char> lengthWordBytes(std::int32_t word);
// A well-framed state stream: length word (text + NUL), text, NUL.
std::vector<char> stateStreamBytes(std::string_view text);

} // namespace Vantle::Test
