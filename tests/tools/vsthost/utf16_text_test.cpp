// UTF-8 to and from the UTF-16 fields of the VST3 interfaces: pairs for code points beyond
// the first plane, U+FFFD for what is not text, and a String128 that is cut, never overrun,
// and never left holding half a pair.

#include "tools/vsthost/utf16_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace Steinberg::Vst;
using namespace Vantle::VstHost;

TEST(Utf16Text, ToUtf8EncodesEachCodePointAndReplacesLoneSurrogates)
{
    struct Case
    {
        const char* name;
        std::vector<char16_t> units; // terminated
        // The field size handed to toUtf8, so reading stops there even where no terminator comes
        // first.
        std::size_t maxUnits;
        std::string expected;
    };
    // In pair_cut_by_the_field a bound of 2 keeps 'a' and the high half only, so the unmatched
    // half becomes one U+FFFD; unterminated_stops_at_the_field reads just the first two of three
    // units.
    const Case cases[] = {
        {"ascii", {u'a', u'b', 0}, 128, "ab"},
        {"two_and_three_bytes", {u'3', 0x00B0, 0x20AC, 0}, 128, "3\xC2\xB0\xE2\x82\xAC"},
        {"pair_to_four_bytes", {0xD83C, 0xDFB9, 0}, 128, "\xF0\x9F\x8E\xB9"},
        {"lone_high",
         {0xD800, u'a', 0},
         128,
         "\xEF\xBF\xBD"
         "a"},
        {"lone_low", {0xDC00, 0}, 128, "\xEF\xBF\xBD"},
        {"pair_cut_by_the_field", {u'a', 0xD83C, 0xDFB9, 0}, 2, "a\xEF\xBF\xBD"},
        {"unterminated_stops_at_the_field", {u'x', u'y', u'z', 0}, 2, "xy"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toUtf8(asTChar(c.units.data()), c.maxUnits), c.expected);
    }
    // A null pointer gives an empty string, with the default bound.
    EXPECT_EQ(toUtf8(nullptr), "");
}

TEST(Utf16Text, ToString128DecodesUtf8AndCutsWithoutSplittingAPair)
{
    const std::string piano = "\xF0\x9F\x8E\xB9"; // U+1F3B9
    struct Case
    {
        const char* name;
        std::string utf8;
        std::u16string expected;
    };
    // A two-byte start of a three-byte sequence yields a single U+FFFD, and so does the three-byte
    // form of a surrogate code point.
    const Case cases[] = {
        {"ascii", "abc", u"abc"},
        {"beyond_the_first_plane", piano, u"\U0001F3B9"},
        {"invalid_lead_byte",
         "a\xFF"
         "b",
         u"a\uFFFDb"},
        {"sequence_cut_short", "\xE2\x82", u"\uFFFD"},
        {"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"cut_to_127", std::string(200, 'a'), std::u16string(127, u'a')},
        {"pair_that_does_not_fit", std::string(126, 'a') + piano, std::u16string(126, u'a')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        String128 out;
        // Prefilling with '#' means a missing terminator, or units written past it, would show up
        // in the compared string.
        std::fill(std::begin(out), std::end(out), TChar(u'#'));
        toString128(c.utf8, out);
        EXPECT_EQ(toU16String(out), c.expected);
    }

    String128 out;
    // The UTF-16 overload cuts to the same 127 units.
    toString128(std::u16string(200, u'b'), out);
    EXPECT_EQ(toU16String(out), std::u16string(127, u'b'));
}
