#pragma once

// A private per-user folder for one test: XDG_CONFIG_HOME (and HOME) point
// into a fresh temporary folder that is removed afterwards. Each test runs
// in its own process, so changing the environment stays local.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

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
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

class ConfigHome
{
public:
    ConfigHome()
        : root(makeRoot())
        , config(root / "config")
        , xdg("XDG_CONFIG_HOME", config.c_str())
        , home("HOME", root.c_str())
    {
    }
    ~ConfigHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path productFolder() const { return config / "Tolvek" / "Vantle"; }
    std::filesystem::path file(const std::string& name) const { return productFolder() / name; }

    const std::filesystem::path root;
    const std::filesystem::path config;

private:
    static std::filesystem::path makeRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantle_vst_XXXXXX");
        return mkdtemp(pattern.data());
    }

    ScopedEnv xdg;
    ScopedEnv home;
};

} // namespace Vantle::Test
