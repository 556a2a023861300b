#pragma once

// A copy of the built bundle somewhere else, laid out as the build lays it out: the module in
// Contents/<platform>/ and, when asked for, the licence page in Contents/Resources/license/.
// How the product finds its own files from wherever a user put the bundle.

#include "tests/plugin/loaded_bundle.h"

#include <filesystem>
#include <string>

#ifndef VANTLE_LICENSE_PAGE
#error "VANTLE_LICENSE_PAGE must name the built bundle's licence page"
#endif

namespace Vantle::Test
{

// A folder name no single ANSI code page holds: Greek and Chinese.
inline const std::filesystem::path
    kNonAsciiFolder(u8"Lizenz \u03a9\u03bc\u03ad\u03b3\u03b1 \u97f3");

// A path as the UTF-8 text LoadedBundle and the product take.
inline std::string utf8Path(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path licensePageOf(const std::filesystem::path& bundle)
{
    return bundle / "Contents" / "Resources" / "license" / "third-party_licenses.html";
}

// The copied module file of bundle (a "Vantle.vst3" folder that must not exist yet).
inline std::filesystem::path copyBundle(const std::filesystem::path& bundle, bool withLicensePage)
{
    namespace fs = std::filesystem;
    const fs::path module(kModulePath);
    const fs::path copy = bundle / "Contents" / module.parent_path().filename() / module.filename();
    fs::create_directories(copy.parent_path());
    fs::copy_file(module, copy);
    if (withLicensePage)
    {
        fs::create_directories(licensePageOf(bundle).parent_path());
        fs::copy_file(fs::path(VANTLE_LICENSE_PAGE), licensePageOf(bundle));
    }
    return copy;
}

} // namespace Vantle::Test
