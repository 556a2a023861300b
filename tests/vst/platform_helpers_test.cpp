/*
 * Checks the helpers shared by every platform: UTF-8 and UTF-16 conversion with replacement of
 * ill-formed input, ASCII-only lowercasing, lookup of the built-in data resource by name in any
 * case, and filesystem paths built from UTF-8 names. The converters are checked against listed
 * cases and, over every scalar value, against an encoder written here.
 */
#include "vst/platform_helpers.h"

#include "tests/vst/factory_midi_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace PluginBase;

namespace
{

std::string bytes(std::initializer_list<unsigned char> values)
{
    return {values.begin(), values.end()};
}

// U+FFFD, the replacement character that each ill-formed part becomes.
constexpr char16_t kFffd = u'\uFFFD';

// Every Unicode scalar value, encoded independently of the code under test.
std::string allScalarValuesUtf8(std::size_t& utf16Units)
{
    // Encodes U+0001 to U+10FFFF by the standard bit layout, skipping surrogates; U+20AC, for
    // example, becomes E2 82 AC. It also counts the UTF-16 units the text needs: one below
    // U+10000, two from there on.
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

// Each maximal subpart becomes one U+FFFD: a lead byte together with the valid continuations so
// far counts once, while a byte that can never start or continue a sequence, such as C0 or F5,
// counts alone. So E1 80 before C2 is one replacement, and F0 9F 98 cut short by 'A' is one.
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
    // A view of 2 of the 3 bytes: the cut-off E2 82 must become one replacement without reading
    // the AC after it.
    EXPECT_EQ(utf8ToUtf16(std::string_view(buffer, 2)), std::u16string(1, kFffd));
}

// Surrogate halves combine only as a high followed by a low. Any other half becomes EF BF BD, the
// UTF-8 form of U+FFFD.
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
    // Compared with == inside EXPECT_TRUE, so a failure prints no operands.
    EXPECT_TRUE(utf16ToUtf8(wide) == text);
}

// Only A to Z change: @ [ ` { next to the letter ranges stay as they are, and bytes above 0x7F
// pass through.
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
    // The built-in map's length; all three spellings must return these same 827 bytes.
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

// Near misses, a suffix and the empty name all give null data and size 0.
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

// Every character of a non-ASCII name must survive pathFromUtf8 and pathToUtf8, alone and when
// joined with the system separator.
TEST(PathFromUtf8, KeepsEveryCharacterOfTheName)
{
    const std::string name = "J\xC3\xB6rg \xE2\x82\xAC \xF0\x9F\x98\x80";
    const std::filesystem::path path = pathFromUtf8(name);
    // The system's own form: UTF-16 on Windows, the bytes themselves elsewhere.
    EXPECT_TRUE(path.u16string() == u"J\u00F6rg \u20AC \U0001F600");
    EXPECT_EQ(pathToUtf8(path), name);
    std::string joined = "a";
    joined += char(std::filesystem::path::preferred_separator);
    joined += name;
    EXPECT_EQ(pathToUtf8(pathFromUtf8("a") / pathFromUtf8(name)), joined);
}
