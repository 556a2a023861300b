#pragma once

// Finds the loadable file of a VST3 plug-in from what a user names: the module file itself, or
// the bundle folder "<name>.vst3" that holds it as Contents/<architecture>/<name><extension>.
// [ui]

#include <string>
#include <string_view>

namespace Vantle::Host
{

struct BundleLayout
{
    std::string_view architectureFolder; // "x86_64-linux"
    std::string_view moduleExtension;    // ".so"
};

inline constexpr BundleLayout kLinuxBundle{"x86_64-linux", ".so"};
// On Windows the module inside the bundle is a DLL that carries the bundle's extension.
inline constexpr BundleLayout kWindowsBundle{"x86_64-win", ".vst3"};

#if defined(_WIN32)
inline constexpr BundleLayout kHostBundle = kWindowsBundle;
#elif defined(__aarch64__)
inline constexpr BundleLayout kHostBundle{"aarch64-linux", ".so"};
#else
inline constexpr BundleLayout kHostBundle = kLinuxBundle;
#endif

// The module file that path names or holds; empty, with a message in error, when there is none.
std::string findModuleFile(const std::string& path, const BundleLayout& layout, std::string& error);

} // namespace Vantle::Host
