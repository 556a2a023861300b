#pragma once

// Text between UTF-8, the encoding of every narrow string in the program, and UTF-16, what
// the VST3 interfaces and Windows take; and UTF-8 paths as the file system takes them. Pure
// functions, any thread; nothing throws except std::bad_alloc. Apart from the other platform
// helpers so that the tools and the editor toolkit can use them without the plug-in layer.

#include <filesystem>
#include <string>
#include <string_view>

namespace PluginBase
{

// Whole-text conversions. Malformed input never fails: each maximal
// ill-formed subsequence (or unpaired surrogate) becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// A UTF-8 path as the file system takes it. Windows' narrow file calls
// would read the bytes in the ANSI code page instead, so every path that
// came as UTF-8 (from a known folder, a module's own path, a command line)
// reaches the file system through these.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string pathToUtf8(const std::filesystem::path& path);

} // namespace PluginBase
