// The main of every test program, whoever starts it (ctest, a developer by hand, the sanitizer
// builds): no test, nor any program a test starts, reads or writes the user's own per-user
// folder, whatever it holds.

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <cstdio>
#include <cstdlib>
#include <string_view>
#else
#include "tests/vst/config_home.h"
#endif

namespace
{

#if defined(_WIN32)
// Windows offers no variable that moves the roaming application-data folder for one process,
// and the tests that use it clear its Tolvek folder (tests/vst/config_home.h). So they run only
// under wine in a prefix inside the build folder (cmake/WindowsTests.cmake), a throwaway
// profile, never in the user's own prefix or Windows profile.
bool inThrowawayProfile()
{
#if defined(VANTLE_THROWAWAY_WINE_PREFIXES)
    // Wine hands the Unix environment on, WINEPREFIX included.
    const wchar_t* prefix = _wgetenv(L"WINEPREFIX");
    return prefix != nullptr &&
           std::wstring_view(prefix).starts_with(L"" VANTLE_THROWAWAY_WINE_PREFIXES);
#else
    return false;
#endif
}
#endif

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
#if defined(_WIN32)
    if (!inThrowawayProfile())
    {
        std::fprintf(stderr, "These tests change %%APPDATA%%\\Tolvek: run them under wine in the "
                             "build folder's own prefix (ctest does, see scripts/test-windows.sh)."
                             "\n");
        return EXIT_FAILURE;
    }
    return RUN_ALL_TESTS();
#else
    // HOME and XDG_CONFIG_HOME name a fresh folder of this process's own, removed when it ends;
    // the programs the tests start inherit them. A test that needs a folder of its own still
    // makes one the same way.
    const Vantle::Test::ConfigHome folder;
    return RUN_ALL_TESTS();
#endif
}
