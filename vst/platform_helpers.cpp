/*
 * Portable helpers built on the per-system functions: a lowercase that changes only ASCII letters,
 * and folders derived from the program-files folder and from this module's own file.
 */
#include "vst/platform_helpers.h"

#include <filesystem>

namespace PluginBase
{

std::string toLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string getProductFilesFolder(std::string_view maker, std::string_view product)
{
    return pathToUtf8(pathFromUtf8(getProgramFilesFolder()) / pathFromUtf8(maker) /
                      pathFromUtf8(product));
}

std::string getBundleResourcesFolder()
{
    const std::string module = getModuleFilePath();
    if (module.empty()) return {};
    // <bundle>/Contents/<platform>/<module> gives <bundle>/Contents two levels up.
    const std::filesystem::path contents = pathFromUtf8(module).parent_path().parent_path();
    if (contents.filename() != "Contents") return {};
    return pathToUtf8(contents / "Resources");
}

} // namespace PluginBase
