#pragma once

// Stands in for the desktop's opener: PATH points at a folder whose
// "xdg-open" only writes its argument to a file, so a test sees what the
// product asked to open without starting a browser.

#include "tests/vst/config_home.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace Vantle::Test
{

class FakeOpener
{
public:
    FakeOpener()
        : folder(makeFolder())
        , path("PATH", folder.c_str())
    {
        const std::filesystem::path script = folder / "xdg-open";
        writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + log().string() + "\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    ~FakeOpener()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // The texts opened so far, in the order the openers ran, waiting up to
    // waitMs for `count` of them: openers run detached from the caller.
    std::vector<std::string> opened(size_t count, int waitMs = 2000) const
    {
        std::vector<std::string> lines;
        for (int waited = 0; waited < waitMs; waited += 10)
        {
            lines = readLines();
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

private:
    static std::filesystem::path makeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantle_opener_XXXXXX");
        return mkdtemp(pattern.data());
    }
    std::filesystem::path log() const { return folder / "opened"; }
    std::vector<std::string> readLines() const
    {
        std::vector<std::string> lines;
        const std::string text = readFile(log());
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    const std::filesystem::path folder;
    ScopedEnv path;
};

} // namespace Vantle::Test
