// An offscreen surface writes its PNG under a UTF-8 path of any name. Windows' narrow file
// calls would read the name in the ANSI code page, and none holds both Greek and Chinese.

#include "gui/lib/draw_context.h"
#include "gui/platform/platform_factory.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

namespace fs = std::filesystem;

std::string utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(OffscreenSurface, WritesItsPngUnderAPathOfAnyName)
{
    const ScratchFolder scratch;
    const fs::path folder =
        scratch.path / fs::path(u8"Bilder \u03a9\u03bc\u03ad\u03b3\u03b1 \u97f3");
    fs::create_directories(folder);
    const fs::path file = folder / fs::path(u8"Knopf \u97f3.png");

    auto surface = getPlatformFactory().createOffscreen(8, 6, 1.);
    surface->getDrawContext().setFillColor(CColor(0xff, 0xa5, 0x55, 0xff));
    surface->getDrawContext().drawRect(CRect(2, 1, 6, 5), kDrawFilled);
    ASSERT_TRUE(surface->writePng(utf8(file))) << utf8(file);

    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), {}};
    const std::vector<uint8_t> encoded = surface->encodePng();
    ASSERT_FALSE(encoded.empty());
    EXPECT_EQ(written, encoded);
}

} // namespace
} // namespace Vantle::Test
