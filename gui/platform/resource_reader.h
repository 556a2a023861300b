#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace VSTGUI
{

// Where descriptions and their bitmaps come from: the plug-in module installs a
// reader over the resources it carries when it starts, tests install their own.
// Process-wide and used on the UI thread only.
using ResourceReader = std::function<std::optional<std::vector<uint8_t>>(std::string_view name)>;

// Replaces the reader; an empty function removes it.
void setResourceReader(ResourceReader reader);
// The bytes of the named resource, or nothing when no reader is installed or it
// has no such resource.
std::optional<std::vector<uint8_t>> readResource(std::string_view name);

} // namespace VSTGUI
