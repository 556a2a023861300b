/*
 * Collects the arguments after the program name as UTF-8 strings. On Windows each wide argument is
 * converted from UTF-16; elsewhere each is copied unchanged.
 */
#include "tools/render/program_arguments.h"

#if defined(_WIN32)
#include "vst/utf8_text.h"
#endif

namespace Vantle::Tools
{

#if defined(_WIN32)
std::vector<std::string> programArguments(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    // Starting at 1 skips the program name, so a bare invocation gives an empty vector.
    for (int i = 1; i < argc; ++i)
        arguments.push_back(PluginBase::utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
    return arguments;
}
#else
std::vector<std::string> programArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

} // namespace Vantle::Tools
