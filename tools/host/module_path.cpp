#include "tools/host/module_path.h"

#include <filesystem>
#include <system_error>

namespace Vantle::Host
{

namespace fs = std::filesystem;

std::string findModuleFile(const std::string& path, const BundleLayout& layout, std::string& error)
{
    std::error_code failure;
    const fs::path given(path);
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
    if (name.extension() == ".vst3") name = name.stem();
    const fs::path module = bundle / "Contents" / layout.architectureFolder /
                            (name.string() + std::string(layout.moduleExtension));
    if (fs::is_regular_file(module, failure)) return module.string();
    error = "no module file at '" + module.string() + "' in the bundle '" + path + "'";
    return {};
}

} // namespace Vantle::Host
