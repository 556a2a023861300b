/*
 * Resolves what a user names to a loadable module file: an existing regular file is returned as
 * given, and a directory is taken as a bundle whose module sits at Contents/<architecture
 * folder>/<bundle stem><extension>.
 */
#include "tools/host/module_path.h"

#include "vst/utf8_text.h"

#include <filesystem>
#include <system_error>

namespace Vantle::Host
{

namespace fs = std::filesystem;

std::string findModuleFile(const std::string& path, const BundleLayout& layout, std::string& error)
{
    std::error_code failure;
    const fs::path given = PluginBase::pathFromUtf8(path);
    // failure absorbs filesystem errors, which then read as "not a file".
    if (fs::is_regular_file(given, failure)) return path;
    if (!fs::is_directory(given, failure))
    {
        error = "no module file at '" + path + "'";
        return {};
    }
    // "Vantle.vst3/" names the same bundle as "Vantle.vst3".
    fs::path bundle = given.lexically_normal();
    if (!bundle.has_filename()) bundle = bundle.parent_path();
    fs::path name = bundle.filename();
    // With kLinuxBundle, Vantle.vst3 leads to Contents/x86_64-linux/Vantle.so.
    if (name.extension() == ".vst3") name = name.stem();
    fs::path module = bundle / "Contents" / layout.architectureFolder / name;
    module += layout.moduleExtension;
    if (fs::is_regular_file(module, failure)) return PluginBase::pathToUtf8(module);
    error =
        "no module file at '" + PluginBase::pathToUtf8(module) + "' in the bundle '" + path + "'";
    return {};
}

} // namespace Vantle::Host
