#pragma once

// Opens a file named by a UTF-8 path, as std::fopen does. Windows' narrow fopen would read the
// name in the ANSI code page and miss any character outside it, so there the name goes
// through UTF-16. [ui]

#include <cstdio>
#include <memory>
#include <string>

namespace Vantle::Tools
{

// Null when the file cannot be opened, with errno set.
std::FILE* openFile(const std::string& path, const char* mode);

// Closes the file when it goes. A writer closes by hand (release() first): only fclose
// reports whether the buffered bytes were written.
struct CloseFile
{
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, CloseFile>;

} // namespace Vantle::Tools
