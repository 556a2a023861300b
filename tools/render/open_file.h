#pragma once

// Opens a file named by a UTF-8 path, as std::fopen does. Windows' narrow fopen would read the
// name in the ANSI code page and miss any character outside it, so there the name goes
// through UTF-16. [ui]

#include <cstdio>
#include <string>

namespace Vantle::Tools
{

// Null when the file cannot be opened, with errno set.
std::FILE* openFile(const std::string& path, const char* mode);

} // namespace Vantle::Tools
