// The bundle carries the licences of the libraries in and beside its module.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Vantle::Test
{
namespace
{

std::string readPage()
{
    std::ifstream in(VANTLE_LICENSE_PAGE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LicensePage, SitsInTheBundleResourcesBesideTheModule)
{
    const std::filesystem::path module(VANTLE_VST3_MODULE_PATH);
    const std::filesystem::path page(VANTLE_LICENSE_PAGE);
    EXPECT_EQ(page, module.parent_path().parent_path() / "Resources" / "license" /
                        "third-party_licenses.html");
    EXPECT_TRUE(std::filesystem::is_regular_file(page));
}

TEST(LicensePage, NamesEveryLibraryTheModuleCarriesOrLoads)
{
    const std::string page = readPage();
    // Both compile in the SDK, the JSON library and tinyxml2. Linux loads cairo and xcb and
    // links GCC's C++ runtime in; Windows links in GCC's runtimes and mingw-w64's C runtime
    // and threads library (winpthreads), and loads only Windows' own DLLs.
    std::vector<std::string> sections = {"<h2>VST 3 SDK</h2>", "id=\"nlohmann-json3-dev\"",
                                         "id=\"juce-modules-source-data\"", "<h2>tinyxml2</h2>",
                                         "Runtime Library Exception"};
#if defined(_WIN32)
    sections.insert(sections.end(),
                    {"id=\"g++-mingw-w64-x86-64-posix\"", "id=\"gcc-mingw-w64-x86-64-posix\"",
                     "id=\"mingw-w64-x86-64-dev\"", "mingw-w64-libraries/winpthreads"});
#else
    sections.insert(sections.end(), {"id=\"libstdc++6\"", "id=\"libcairo2\"", "id=\"libxcb1\""});
#endif
    for (const std::string& section : sections)
        EXPECT_NE(page.find(section), std::string::npos) << section;
}

TEST(LicensePage, LicenceTextsAreEscaped)
{
    const std::string page = readPage();
    size_t texts = 0;
    for (size_t open = page.find("<pre>"); open != std::string::npos;
         open = page.find("<pre>", open + 1))
    {
        const size_t close = page.find("</pre>", open);
        ASSERT_NE(close, std::string::npos);
        const std::string text = page.substr(open + 5, close - open - 5);
        EXPECT_EQ(text.find_first_of("<>"), std::string::npos) << text.substr(0, 200);
        ++texts;
    }
    EXPECT_GE(texts, 5u);
    // Copyright files quote addresses as <name@host>.
    EXPECT_NE(page.find("&lt;"), std::string::npos);
}

} // namespace
} // namespace Vantle::Test
