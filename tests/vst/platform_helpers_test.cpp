#include "vst/platform_helpers.h"

#include "tests/vst/config_home.h"
#include "tests/vst/factory_midi_map.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include <dlfcn.h>

using namespace PluginBase;
namespace fs = std::filesystem;

namespace
{

std::string bytes(std::initializer_list<unsigned char> values)
{
    return {values.begin(), values.end()};
}

constexpr char16_t kFffd = u'\uFFFD';

// Every Unicode scalar value, encoded independently of the code under test.
std::string allScalarValuesUtf8(std::size_t& utf16Units)
{
    std::string text;
    utf16Units = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c)
    {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c < 0x80)
            text += char(c);
        else if (c < 0x800)
            text += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            text +=
                {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            text += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                     char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        utf16Units += c < 0x10000 ? 1 : 2;
    }
    return text;
}

} // namespace

TEST(Utf8ToUtf16, ConvertsWellFormedAndReplacesEachMaximalIllFormedSubpart)
{
    struct Case
    {
        const char* name;
        std::string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {"ascii", "Vantle 2023", u"Vantle 2023"},
        {"two_three_four_byte", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600"},
        {"embedded_nul_kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        // The Unicode Standard's own example of replacement per maximal subpart.
        {"standard_example",
         bytes({0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64}),
         {u'a', kFffd, kFffd, kFffd, u'b', kFffd, u'c', kFffd, kFffd, u'd'}},
        {"overlong_two_byte", bytes({0xC0, 0xAF}), {kFffd, kFffd}},
        {"overlong_three_byte", bytes({0xE0, 0x80, 0xAF}), {kFffd, kFffd, kFffd}},
        {"encoded_surrogate", bytes({0xED, 0xA0, 0x80}), {kFffd, kFffd, kFffd}},
        {"above_u10ffff", bytes({0xF4, 0x90, 0x80, 0x80}), {kFffd, kFffd, kFffd, kFffd}},
        {"invalid_lead_bytes", bytes({0xF5, 0xFF, 0x41}), {kFffd, kFffd, u'A'}},
        {"truncated_at_end", bytes({0x41, 0xE2, 0x82}), {u'A', kFffd}},
        {"truncated_before_ascii", bytes({0xF0, 0x9F, 0x98, 0x41}), {kFffd, u'A'}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8ToUtf16(c.input), c.expected);
    }
}

TEST(Utf8ToUtf16, StopsAtTheEndOfTheViewEvenInsideASequence)
{
    // The bytes after the view would complete "€"; reading them is an overread.
    const char buffer[] = "\xE2\x82\xAC";
    EXPECT_EQ(utf8ToUtf16(std::string_view(buffer, 2)), std::u16string(1, kFffd));
}

TEST(Utf16ToUtf8, PairsSurrogatesAndReplacesUnpairedOnes)
{
    struct Case
    {
        const char* name;
        std::u16string input;
        std::string expected;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"bmp", u"a\u00E9\u20AC", "a\xC3\xA9\xE2\x82\xAC"},
        {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"highest_scalar", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"lone_high_at_end", {u'a', char16_t(0xD83D)}, "a" + fffd},
        {"lone_low", {char16_t(0xDE00), u'b'}, fffd + "b"},
        {"high_then_text", {char16_t(0xD83D), u'x'}, fffd + "x"},
        {"reversed_pair", {char16_t(0xDE00), char16_t(0xD83D)}, fffd + fffd},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf16ToUtf8(c.input), c.expected);
    }
}

TEST(Utf8Utf16, EveryScalarValueSurvivesTheRoundTrip)
{
    std::size_t units = 0;
    const std::string text = allScalarValuesUtf8(units);
    const std::u16string wide = utf8ToUtf16(text);
    EXPECT_EQ(wide.size(), units);
    EXPECT_TRUE(utf16ToUtf8(wide) == text);
}

TEST(ToLower, ChangesOnlyAsciiCapitals)
{
    EXPECT_EQ(toLower("Vantle"), "vantle");
    EXPECT_EQ(toLower("ABC xyz 09_@[`{"), "abc xyz 09_@[`{");
    // Bytes of multi-byte characters pass through whatever the host's locale.
    EXPECT_EQ(toLower("\xC3\x84Z"), "\xC3\x84z");
}

TEST(LoadDataResource, FindsTheMidiMapWithoutRegardToCase)
{
    const std::string expected = Vantle::Test::factoryMidiMapText();
    ASSERT_EQ(expected.size(), 827u);
    for (const char* name : {"midimapping", "MIDIMAPPING", "MidiMapping"})
    {
        SCOPED_TRACE(name);
        const DataResource resource = loadDataResource(name);
        ASSERT_NE(resource.data, nullptr);
        ASSERT_EQ(resource.size, 827u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(resource.data), resource.size),
                  expected);
    }
}

TEST(LoadDataResource, UnknownNamesGiveNothing)
{
    for (const char* name : {"", "midimappin", "midimapping.txt", "nothing"})
    {
        SCOPED_TRACE(name);
        const DataResource resource = loadDataResource(name);
        EXPECT_EQ(resource.data, nullptr);
        EXPECT_EQ(resource.size, 0u);
    }
}

TEST(GetModuleHandle, NamesTheModuleHoldingThisCode)
{
    static const int local = 0;
    Dl_info info{};
    ASSERT_NE(dladdr(&local, &info), 0);
    EXPECT_EQ(getModuleHandle(), info.dli_fbase);
}

TEST(GetProductFilesFolder, OutsideABundleTheProgramFilesFolderOfTheProduct)
{
    // A test program is no VST3 bundle; the bundle's own Resources folder is
    // checked through the loaded module.
    EXPECT_EQ(getProductFilesFolder("Tolvek", "Vantle"),
              (fs::path(getProgramFilesFolder()) / "Tolvek" / "Vantle").string());
}

TEST(GetRoamingAppDataFolder, FollowsXdgConfigHomeElseHomeConfig)
{
    const Vantle::Test::ConfigHome sandbox;
    const fs::path absolute = sandbox.root / "xdg" / "nested";
    const fs::path homeConfig = sandbox.root / ".config";
    struct Case
    {
        const char* name;
        const char* xdg; // null: unset
        fs::path expected;
    };
    const Case cases[] = {
        {"absolute_xdg", absolute.c_str(), absolute},
        {"relative_xdg_ignored", "relative/config", homeConfig},
        {"empty_xdg_ignored", "", homeConfig},
        {"unset_xdg", nullptr, homeConfig},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vantle::Test::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(fs::path(getRoamingAppDataFolder()), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << "created when missing";
    }
}

TEST(GetRoamingAppDataFolder, EmptyWhenTheFolderCannotBeCreated)
{
    const Vantle::Test::ConfigHome sandbox;
    Vantle::Test::writeFile(sandbox.root / "blocker", "a file, not a folder");
    const Vantle::Test::ScopedEnv xdg("XDG_CONFIG_HOME", (sandbox.root / "blocker" / "x").c_str());
    EXPECT_EQ(getRoamingAppDataFolder(), "");
}

TEST(CreateNewFile, WritesEveryByteOnceAndNeverReplacesWhatIsThere)
{
    const Vantle::Test::ConfigHome sandbox;
    const fs::path file = sandbox.root / "new.txt";
    const std::string content = bytes({'{', 0, '}', 0xFF, '\n'});
    EXPECT_TRUE(createNewFile(file.string(), content));
    EXPECT_EQ(Vantle::Test::readFile(file), content);

    EXPECT_FALSE(createNewFile(file.string(), "other")) << "an existing file";
    EXPECT_EQ(Vantle::Test::readFile(file), content);

    // Not even through a link whose target is missing.
    const fs::path target = sandbox.root / "target.txt";
    const fs::path link = sandbox.root / "link.txt";
    fs::create_symlink(target, link);
    EXPECT_FALSE(createNewFile(link.string(), "other"));
    EXPECT_FALSE(fs::exists(target));

    EXPECT_FALSE(createNewFile((sandbox.root / "missing" / "new.txt").string(), "x"));
    EXPECT_FALSE(fs::exists(sandbox.root / "missing"));
}

namespace
{

// A stand-in for the desktop opener: records its arguments, NUL-separated,
// then renames the record into place so a reader never sees half of it.
class FakeOpener
{
public:
    explicit FakeOpener(const fs::path& folder)
        : record(folder / "argv")
        , path("PATH", (folder / "bin").c_str())
    {
        const fs::path script = folder / "bin" / "xdg-open";
        Vantle::Test::writeFile(script, "#!/bin/sh\n"
                                        "printf '%s\\0' \"$#\" \"$@\" > '" +
                                            record.string() + ".part'\n" + "/bin/mv '" +
                                            record.string() + ".part' '" + record.string() + "'\n");
        fs::permissions(script, fs::perms::owner_all);
    }

    // The recorded argv (argument count first); empty when nothing came.
    std::string waitForRecord() const
    {
        for (int i = 0; i < 500 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string text = Vantle::Test::readFile(record);
        fs::remove(record);
        return text;
    }

private:
    fs::path record;
    Vantle::Test::ScopedEnv path;
};

} // namespace

TEST(OpenWithShell, HandsTheTextToTheOpenerAsOneArgumentNeverToAShell)
{
    const Vantle::Test::ConfigHome sandbox;
    const FakeOpener opener(sandbox.root);
    const std::string marker = (sandbox.root / "ran").string();
    const std::string cases[] = {
        "https://www.tolvek.com/vantle?a=1&b=2",
        "$(touch " + marker + "1) `touch " + marker + "2`; touch " + marker + "3 | cat > " +
            marker + "4",
        "/home/user/My Files/licen\xC3\xA7"
        "e's \"quoted\" *.html\nsecond line",
        "--help",
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        openWithShell(text);
        EXPECT_EQ(opener.waitForRecord(), std::string("1\0", 2) + text + std::string(1, '\0'));
    }
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(fs::exists(marker + std::to_string(i))) << "a shell ran part of the text";
}

TEST(OpenWithShell, LeavesNoChildProcessBehind)
{
    const Vantle::Test::ConfigHome sandbox;
    const FakeOpener opener(sandbox.root);
    openWithShell("https://www.tolvek.com");
    // The opener ran (and so was forked) before the children are counted.
    EXPECT_EQ(opener.waitForRecord(), std::string("1\0https://www.tolvek.com\0", 25));
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(OpenWithShell, WithoutAnOpenerNothingHappens)
{
    const Vantle::Test::ConfigHome sandbox;
    fs::create_directories(sandbox.root / "empty");
    const Vantle::Test::ScopedEnv path("PATH", (sandbox.root / "empty").c_str());
    openWithShell("https://www.tolvek.com");
    openWithShell("");
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
}
