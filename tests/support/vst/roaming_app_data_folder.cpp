/*
 * Asks the shell for the roaming application data folder, creating it if absent; on failure the
 * path stays empty.
 */
#include "tests/vst/config_home.h"

#include <windows.h>
// After windows.h, which these headers assume.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

namespace Vantle::Test
{

std::filesystem::path roamingAppDataFolder()
{
    PWSTR path = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path)))
        folder = path;
    // The shell's buffer is freed on both the success and the failure path.
    CoTaskMemFree(path);
    return folder;
}

} // namespace Vantle::Test
