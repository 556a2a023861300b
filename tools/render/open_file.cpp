/*
 * Opens a file from a UTF-8 path. On Windows the path goes through pathFromUtf8 and _wfopen;
 * elsewhere it goes straight to std::fopen.
 */
#include "tools/render/open_file.h"

#if defined(_WIN32)
#include "vst/utf8_text.h"

#include <cstring>
#include <filesystem>
#include <string>
#endif

namespace Vantle::Tools
{

std::FILE* openFile(const std::string& path, const char* mode)
{
#if defined(_WIN32)
    const std::filesystem::path file = PluginBase::pathFromUtf8(path);
    // The mode is widened one char at a time, which keeps its meaning because fopen modes are
    // plain ASCII letters.
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(file.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

} // namespace Vantle::Tools
