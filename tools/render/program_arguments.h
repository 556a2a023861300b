#pragma once

// A program's arguments after its name, in UTF-8 like every narrow string in the tools.
// Windows keeps them in UTF-16, and its narrow argv holds them in the ANSI code page, losing
// any character outside it (in a path, say): there the programs start at wmain (linked with
// -municode) and hand its arguments here.

#include <string>
#include <vector>

namespace Vantle::Tools
{

#if defined(_WIN32)
std::vector<std::string> programArguments(int argc, wchar_t** argv);
#else
std::vector<std::string> programArguments(int argc, char** argv);
#endif

} // namespace Vantle::Tools
