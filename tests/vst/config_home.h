#pragma once

// A private per-user folder for one test: XDG_CONFIG_HOME (and HOME) point
// into a fresh temporary folder that is removed afterwards. Each test runs
// in its own process, so changing the environment stays local.
//
// Windows has no variable that moves the roaming application-data folder:
// there `config` is that folder itself, and the maker's folder in it is
// removed before and after each test. The Windows tests run in a throwaway
// wine prefix and take turns with it (cmake/WindowsTests.cmake).

#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace Vantle::Test
{

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value)
        : name(name)
    {
        if (const char* old = std::getenv(name)) previous = old;
        set(name, value);
    }
    ~ScopedEnv() { set(name, previous ? previous->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static void set(const char* name, const char* value)
    {
#if defined(_WIN32)
        // An empty value removes the variable.
        _putenv_s(name, value ? value : "");
#else
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
#endif
    }

    const char* name;
    std::optional<std::string> previous;
};

#if defined(_WIN32)
// The roaming application-data known folder (tests/support/vst/roaming_app_data_folder.cpp);
// kept out of this header so no test sees the Windows headers' names.
std::filesystem::path roamingAppDataFolder();
#endif

class ConfigHome
{
public:
#if defined(_WIN32)
    ConfigHome()
        : config(roamingAppDataFolder())
    {
        clearMakerFolder();
    }
    ~ConfigHome()
    {
        clearMakerFolder();
    }
#else
    ConfigHome()
        : config(root / "config")
        , xdg("XDG_CONFIG_HOME", config.c_str())
        , home("HOME", root.c_str())
    {
    }
#endif

    std::filesystem::path productFolder() const
    {
        return config / "Tolvek" / "Vantle";
    }
    std::filesystem::path file(const std::string& name) const
    {
        return productFolder() / name;
    }

private:
    // Removed last, after the variables that name it are restored.
    ScratchFolder folder;

public:
    const std::filesystem::path root = folder.path;
    const std::filesystem::path config;

private:
#if defined(_WIN32)
    void clearMakerFolder() const
    {
        std::error_code ignored;
        if (!config.empty()) std::filesystem::remove_all(config / "Tolvek", ignored);
    }
#else
    ScopedEnv xdg;
    ScopedEnv home;
#endif
};

} // namespace Vantle::Test
