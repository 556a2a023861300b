/*
 * Checks the conversion between UTF-8 text and the fixed String128 field in both directions. Each
 * table case fills the field with a nonzero pattern, copies the input in, and compares what the
 * field reads back as. The cases show that the copy keeps at most 127 code units and drops a
 * surrogate pair whole rather than halving it.
 */
#include "vst/string128.h"

#include "tools/vsthost/utf16_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg::Vst;
using Vantle::VstHost::toU16String;

TEST(String128, ConvertsAndCutsToTheField)
{
    const std::string clef = "\xF0\x9D\x84\x9E"; // U+1D11E, a surrogate pair
    struct Case
    {
        const char* name;
        std::string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {"ascii", "Cutoff", u"Cutoff"},
        {"empty", "", u""},
        {"degree_sign", "\xC2\xB0", u"\u00B0"},
        {"exactly_127", std::string(127, 'a'), std::u16string(127, u'a')},
        {"cut_to_127", std::string(300, 'b'), std::u16string(127, u'b')},
        // The pair would straddle the last unit: it goes whole.
        {"pair_not_split", std::string(126, 'c') + clef, std::u16string(126, u'c')},
        {"pair_fits", std::string(125, 'c') + clef, std::u16string(125, u'c') + u"\U0001D11E"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        String128 field;
        // The nonzero fill means any unit the copy leaves unwritten is not a zero, so the
        // terminator is seen to come from the copy itself.
        std::fill(std::begin(field), std::end(field), TChar(0x55));
        VstImpl::copyToString128(c.input, field);
        EXPECT_EQ(toU16String(field), c.expected);
    }
    // A null destination must be accepted: the test passes only if this call returns.
    VstImpl::copyToString128("ignored", nullptr);
}

TEST(String128, BackToUtf8)
{
    const TChar degrees[] = {0x33, 0x30, 0xB0, 0};
    EXPECT_EQ(VstImpl::toUtf8(degrees), "30\xC2\xB0");
    EXPECT_EQ(VstImpl::toUtf8(nullptr), "");
}
