/*
 * Tests a preference store that keeps one JSON document per maker, product and name in a per-user
 * configuration folder, taking its expected paths from a ConfigHome. Creating a store opens the
 * file, and on first start writes an empty document. Sets change only memory until save writes the
 * whole document compactly with sorted keys. The tests cover typed lookups, members the store does
 * not know, and files it cannot parse, which it never overwrites. They also cover non-finite
 * numbers and places where neither folder nor file can be used, in which case the store goes on in
 * memory.
 */
#include "vst/preferences2.h"

#include "tests/vst/config_home.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using PluginBase::IPreferences;
using PluginBase::Preferences2;
using Vantle::Test::readFile;
using Vantle::Test::writeFile;
namespace fs = std::filesystem;

namespace
{

class Preferences2Test : public ::testing::Test
{
protected:
    // The file that create() uses, as the first-start test shows.
    fs::path file() const { return home.file("preferences.txt"); }
    std::shared_ptr<IPreferences> create() { return Preferences2::create("Tolvek", "Vantle"); }

    Vantle::Test::ConfigHome home;
};

} // namespace

TEST_F(Preferences2Test, FirstStartCreatesFoldersAndAnEmptyDocument)
{
    const auto preferences = create();
    EXPECT_TRUE(fs::is_directory(home.productFolder()));
    // First start writes an empty object followed by a line feed; save, by contrast, writes no
    // final line feed.
    EXPECT_EQ(readFile(file()), "{}\n");
    double zoom = 7.0;
    EXPECT_FALSE(preferences->getNumber("editor", "zoomFactor", zoom));
    EXPECT_EQ(zoom, 7.0) << "value written only on success";
}

TEST_F(Preferences2Test, MakePathJoinsFolderMakerProductAndTxt)
{
    EXPECT_EQ(fs::path(Preferences2::makePath("Tolvek", "Vantle", "midimapping")),
              home.file("midimapping.txt"));
}

TEST_F(Preferences2Test, SaveWritesCompactSortedUtf8WithoutFinalLineFeed)
{
    struct Case
    {
        const char* name;
        void (*edit)(IPreferences&);
        const char* expected;
    };
    // Each case starts without a file, so create() writes the first-start document, then edits and
    // saves. The saved output has no whitespace and no final line feed, and a whole number such as
    // 2 is written as 2.0.
    const Case cases[] = {
        {"zoom", [](IPreferences& p) { p.setNumber("editor", "zoomFactor", 1.5); },
         R"({"editor":{"zoomFactor":1.5}})"},
        {"whole_number_keeps_point",
         [](IPreferences& p) { p.setNumber("editor", "zoomFactor", 2); },
         R"({"editor":{"zoomFactor":2.0}})"},
        {"keys_sorted",
         [](IPreferences& p)
         {
             // Set out of order: the saved document sorts sections and keys, so a comes before b
             // and x before y whatever the order of setting.
             p.setNumber("b", "y", 1);
             p.setNumber("b", "x", 0.1);
             p.setString("a", "name", "z");
         },
         R"({"a":{"name":"z"},"b":{"x":0.1,"y":1.0}})"},
        {"utf8_and_escapes",
         [](IPreferences& p)
         {
             // UTF-8 text passes through unchanged, while the quotes and the line feed are written
             // as escapes.
             p.setString("s", "k",
                         "Gr\xC3\xBC\xC3\x9F"
                         "e \"q\"\n");
         },
         "{\"s\":{\"k\":\"Gr\xC3\xBC\xC3\x9F"
         "e \\\"q\\\"\\n\"}}"},
        {"invalid_utf8_replaced", [](IPreferences& p) { p.setString("s", "k", "a\xFF"); },
         "{\"s\":{\"k\":\"a\xEF\xBF\xBD\"}}"},
        {"overwrite_value_of_other_type",
         [](IPreferences& p)
         {
             // A number set over a string replaces it instead of failing on the type.
             p.setString("editor", "zoomFactor", "big");
             p.setNumber("editor", "zoomFactor", 1.25);
         },
         R"({"editor":{"zoomFactor":1.25}})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removing the file makes every case a first start.
        fs::remove(file());
        const auto preferences = create();
        c.edit(*preferences);
        EXPECT_EQ(readFile(file()), "{}\n") << "sets alone write nothing";
        preferences->save();
        EXPECT_EQ(readFile(file()), c.expected);
    }
}

TEST_F(Preferences2Test, ReadsNumbersAndStringsOfTheAskedTypeOnly)
{
    // Mixed content: an integer beyond the 64-bit signed range, a number at top level and an array
    // at top level. This pins down which lookups count as numbers or strings.
    writeFile(file(), R"({"editor": {"zoomFactor": 2, "big": 18446744073709551615,)"
                      R"( "neg": -3, "f": 0.125, "name": "Vantle", "list": [1]},)"
                      R"( "flat": 5, "arr": [ {"k": 1} ]})");
    const auto preferences = create();
    struct Case
    {
        const char* section;
        const char* key;
        bool isNumber;
        double number;
        bool isString;
    };
    // flat is a number and arr an array, so neither is a section; list holds an array and so is
    // neither number nor string.
    constexpr Case cases[] = {
        {"editor", "zoomFactor", true, 2.0, false},
        {"editor", "big", true, 18446744073709551615.0, false},
        {"editor", "neg", true, -3.0, false},
        {"editor", "f", true, 0.125, false},
        {"editor", "name", false, 0.0, true},
        {"editor", "list", false, 0.0, false},
        {"editor", "missing", false, 0.0, false},
        {"flat", "zoomFactor", false, 0.0, false},
        {"arr", "k", false, 0.0, false},
        {"nosection", "k", false, 0.0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // Sentinels show that a failed lookup leaves the output untouched.
        double number = -99.0;
        EXPECT_EQ(preferences->getNumber(c.section, c.key, number), c.isNumber);
        EXPECT_EQ(number, c.isNumber ? c.number : -99.0);
        std::string text = "unchanged";
        EXPECT_EQ(preferences->getString(c.section, c.key, text), c.isString);
        EXPECT_EQ(text, c.isString ? "Vantle" : "unchanged");
    }
}

TEST_F(Preferences2Test, MembersItDoesNotKnowSurviveASave)
{
    // Unknown members include an array of mixed values with non-ASCII text, and a boolean inside a
    // known section.
    writeFile(file(), "{\"custom\": [1, 2.5, {\"x\": null}, \"\xE2\x82\xAC\"],\n"
                      " \"editor\": {\"zoomFactor\": 2, \"other\": true}}\n");
    const auto preferences = create();
    EXPECT_TRUE(preferences->setNumber("editor", "zoomFactor", 1.75));
    preferences->save();
    // Unknown members come back as written, 1 staying 1 without a point. The known section is
    // re-sorted and only zoomFactor changed.
    EXPECT_EQ(readFile(file()), "{\"custom\":[1,2.5,{\"x\":null},\"\xE2\x82\xAC\"],"
                                "\"editor\":{\"other\":true,\"zoomFactor\":1.75}}");
}

TEST_F(Preferences2Test, UntrustworthyFileReadsEmptyAndIsNeverOverwritten)
{
    // Arrays nested 100000 deep, which the store must refuse like any other unparsable input.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string cases[] = {
        "not json",
        "{\"editor\": {\"zoomFactor\": 1.5}",           // cut short
        "{\"editor\": {\"zoomFactor\": 1.5}} trailing", // garbage after the document
        "[{\"editor\": {\"zoomFactor\": 1.5}}]",        // top level is an array
        "\"text\"",
        "{\"editor\": {\"zoomFactor\": 1.5}, // comment\n}",
        "{\"s\": \"\xFF\"}", // not UTF-8
        "{\"deep\": " + deep + "}",
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text.substr(0, 60));
        writeFile(file(), text);
        // Built directly and opened by hand, so the test sees open's result, which create() does
        // not return.
        auto preferences = std::make_shared<Preferences2>();
        EXPECT_FALSE(preferences->open("Tolvek", "Vantle", "preferences"));
        double zoom = 0.0;
        EXPECT_FALSE(preferences->getNumber("editor", "zoomFactor", zoom));
        // The session still works in memory.
        EXPECT_TRUE(preferences->setNumber("editor", "zoomFactor", 1.25));
        EXPECT_TRUE(preferences->getNumber("editor", "zoomFactor", zoom));
        EXPECT_EQ(zoom, 1.25);
        preferences->save();
        // The file must still hold its exact bytes: save does not replace a document it could not
        // read.
        EXPECT_TRUE(readFile(file()) == text);
    }
}

TEST_F(Preferences2Test, BlankFileHoldsNothingToLoseAndIsReplacedBySave)
{
    // Whitespace only counts as empty rather than unreadable, so unlike the cases above save may
    // replace it.
    writeFile(file(), " \r\n");
    const auto preferences = create();
    preferences->setNumber("editor", "zoomFactor", 1.5);
    preferences->save();
    EXPECT_EQ(readFile(file()), R"({"editor":{"zoomFactor":1.5}})");
}

TEST_F(Preferences2Test, SectionOfAnotherTypeIsNeitherReadNorReplaced)
{
    writeFile(file(), R"({"editor": 5, "other": {}})");
    const auto preferences = create();
    // A section whose value is not an object refuses sets into it and is written back as it was.
    EXPECT_FALSE(preferences->setNumber("editor", "zoomFactor", 1.5));
    EXPECT_TRUE(preferences->setNumber("other", "k", 1));
    preferences->save();
    // 1 is saved as 1.0, as numbers set through the store are in the save test.
    EXPECT_EQ(readFile(file()), R"({"editor":5,"other":{"k":1.0}})");
}

TEST_F(Preferences2Test, NonFiniteNumbersAreRefused)
{
    const auto preferences = create();
    for (const double value :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(preferences->setNumber("editor", "zoomFactor", value));
    preferences->save();
    // Nothing was stored, and the missing line feed shows that save did rewrite the file.
    EXPECT_EQ(readFile(file()), "{}");
}

TEST_F(Preferences2Test, ExistingFileIsReadNotRecreated)
{
    writeFile(file(), R"({"editor":{"zoomFactor":1.5}})");
    const auto preferences = create();
    double zoom = 0.0;
    EXPECT_TRUE(preferences->getNumber("editor", "zoomFactor", zoom));
    EXPECT_EQ(zoom, 1.5);
    // Opening an existing file does not rewrite it, so no line feed is added.
    EXPECT_EQ(readFile(file()), R"({"editor":{"zoomFactor":1.5}})");
}

TEST_F(Preferences2Test, UnusablePlacesFailQuietly)
{
    struct Case
    {
        const char* name;
        void (*prepare)(const Vantle::Test::ConfigHome&);
    };
    // Two blocked places: a file where the maker folder belongs, and a folder where the
    // preferences file belongs.
    const Case cases[] = {
        {"maker_folder_is_a_file",
         [](const Vantle::Test::ConfigHome& h) { writeFile(h.config / "Tolvek", "x"); }},
        {"file_is_a_folder", [](const Vantle::Test::ConfigHome& h)
         { fs::create_directories(h.file("preferences.txt")); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vantle::Test::ConfigHome sandbox;
        c.prepare(sandbox);
        auto preferences = std::make_shared<Preferences2>();
        EXPECT_FALSE(preferences->open("Tolvek", "Vantle", "preferences"));
        double zoom = 0.0;
        EXPECT_FALSE(preferences->getNumber("editor", "zoomFactor", zoom));
        // Sets still work in memory even though opening failed.
        EXPECT_TRUE(preferences->setNumber("editor", "zoomFactor", 2.0));
        preferences->save();
        // save creates no file when the place is unusable.
        EXPECT_FALSE(fs::is_regular_file(sandbox.file("preferences.txt")));
    }
}

// Only the XDG variable can take the folder away; Windows always names its known folder.
#if !defined(_WIN32)
TEST_F(Preferences2Test, WithoutAPerUserFolderNoFileIsUsed)
{
    // A folder that cannot be created stands for "the system names none".
    writeFile(home.root / "blocker", "x");
    const Vantle::Test::ScopedEnv xdg("XDG_CONFIG_HOME", (home.root / "blocker" / "c").c_str());
    // No folder gives an empty path, and the store then keeps everything in memory.
    EXPECT_EQ(Preferences2::makePath("Tolvek", "Vantle", "preferences"), "");
    const auto preferences = create();
    preferences->setNumber("editor", "zoomFactor", 2.0);
    preferences->save();
    // A relative path, so a store that fell back to the working folder would have created this.
    EXPECT_FALSE(fs::exists("Tolvek")) << "nothing in the working folder";
}
#endif
