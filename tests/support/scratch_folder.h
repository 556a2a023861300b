#pragma once

// A fresh folder of one test's own under the system's temporary folder, removed with all it
// holds when the test ends. Test programs run side by side, so each name is drawn at random
// until one is free.

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace Vantle::Test
{

class ScratchFolder
{
public:
    ScratchFolder()
        : path(make())
    {
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path path;

private:
    static std::filesystem::path make()
    {
        std::random_device random;
        for (;;)
        {
            const auto candidate = std::filesystem::temp_directory_path() /
                                   ("vantle_scratch_" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) return candidate;
        }
    }
};

} // namespace Vantle::Test
