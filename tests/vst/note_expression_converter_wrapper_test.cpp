/*
 * Tests a note expression type that shows and reads its 0..1 values through a parameter converter.
 * Its info keeps a plain 0..1 range whatever scale the converter shows, texts are cut to their
 * fields, read values are clamped into 0..1, unreadable text and a missing converter leave the
 * caller's value untouched, and refused allocations come back as kOutOfMemory instead of escaping.
 * Two factories build the wrappers: one around the shared tuning converter, one around any
 * converter given, null included.
 */
#include "vst/note_expression_converter_wrapper.h"

#include "parameter/shared_converters.h"
#include "tests/support/allocation_counter.h"
#include "tools/vsthost/utf16_text.h"

#include "pluginterfaces/base/ustring.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VstImpl::NoteExpressionConverterWrapper;
namespace P = Tolvek::Parameter;
using Vantle::VstHost::asTChar;
using Vantle::VstHost::toU16String;

namespace
{

// owned adopts the new object's initial reference instead of adding one, so the returned IPtr is
// its only holder.
IPtr<NoteExpressionConverterWrapper> tuning()
{
    return owned(new NoteExpressionConverterWrapper(
        kTuningTypeID, asTChar(u"Tuning"), asTChar(u"Tun"), asTChar(u"st"), &P::tuningConverter(),
        NoteExpressionTypeInfo::kIsBipolar));
}

// Type id kCustomStart, no flags; a null converter exercises the path where nothing converts.
IPtr<NoteExpressionConverterWrapper> custom(const P::IConverter* converter)
{
    return owned(new NoteExpressionConverterWrapper(kCustomStart, asTChar(u"Custom"),
                                                    asTChar(u"Cstm"), asTChar(u"%"), converter, 0));
}

} // namespace

TEST(NoteExpressionConverterWrapper, InfoIsAPlainZeroToOneRange)
{
    const auto type = tuning();
    const NoteExpressionTypeInfo& info = type->getInfo();
    EXPECT_EQ(info.typeId, kTuningTypeID);
    EXPECT_EQ(toU16String(info.title), u"Tuning");
    EXPECT_EQ(toU16String(info.shortTitle), u"Tun");
    EXPECT_EQ(toU16String(info.units), u"st");
    EXPECT_EQ(info.unitId, -1);
    // The info range stays 0 to 1 even though the tuning converter shows -120 to 120 over it.
    EXPECT_EQ(info.valueDesc.defaultValue, 0.5);
    EXPECT_EQ(info.valueDesc.minimum, 0.0);
    EXPECT_EQ(info.valueDesc.maximum, 1.0);
    EXPECT_EQ(info.valueDesc.stepCount, 0);
    EXPECT_EQ(info.associatedParameterId, 0u);
    EXPECT_EQ(info.flags, NoteExpressionTypeInfo::kIsBipolar);
    EXPECT_EQ(type->getAssociatedParameter(), nullptr);
}

TEST(NoteExpressionConverterWrapper, TextsAreCutToTheirFields)
{
    const std::u16string longTitle(200, u'T');
    const auto type = owned(new NoteExpressionConverterWrapper(
        kCustomStart, asTChar(longTitle.c_str()), nullptr, nullptr, &P::percentConverter(), 0));
    // A 200-character title keeps its first 127, leaving room for the terminator in a 128-unit
    // field; null short title and units become empty strings.
    EXPECT_EQ(toU16String(type->getInfo().title), longTitle.substr(0, 127));
    EXPECT_EQ(toU16String(type->getInfo().shortTitle), u"");
    EXPECT_EQ(toU16String(type->getInfo().units), u"");
}

TEST(NoteExpressionConverterWrapper, ValueTextsComeFromTheConverter)
{
    struct Case
    {
        const char* name;
        IPtr<NoteExpressionConverterWrapper> type;
        NoteExpressionValue value;
        std::u16string expected;
    };
    // Tuning maps 0..1 linearly onto -120..120: 0.25 gives -120 + 0.25 * 240 = -60, and 0.5 gives
    // 0.
    const Case cases[] = {
        {"tuning_centre", tuning(), 0.5, u"0.0"},
        {"tuning_top", tuning(), 1.0, u"120.0"},
        {"tuning_quarter", tuning(), 0.25, u"-60.0"},
        {"custom_quarter", custom(&P::percentConverter()), 0.25, u"25.0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        String128 string{};
        EXPECT_EQ(c.type->getStringByValue(c.value, string), kResultOk);
        EXPECT_EQ(toU16String(string), c.expected);
    }
}

TEST(NoteExpressionConverterWrapper, ReadsTypedValues)
{
    NoteExpressionValue value = -1.0;
    // 12 on the -120..120 scale is (12 + 120) / 240 = 0.55 of the range.
    ASSERT_EQ(tuning()->getValueByString(asTChar(u"12"), value), kResultOk);
    // Computed in single precision, as the engine would.
    EXPECT_EQ(value, double(0.55f));

    // The percent converter accepts a trailing unit, so "25 %" reads back as 0.25.
    ASSERT_EQ(custom(&P::percentConverter())->getValueByString(asTChar(u"25 %"), value), kResultOk);
    EXPECT_EQ(value, 0.25);

    // Note events carry 0..1 only, so a value beyond the range takes its end.
    ASSERT_EQ(tuning()->getValueByString(asTChar(u"500"), value), kResultOk);
    // 500 lies past the top of 120, so it clamps to 1; -500 clamps to 0, and both still answer
    // kResultOk.
    EXPECT_EQ(value, 1.0);
    ASSERT_EQ(tuning()->getValueByString(asTChar(u"-500"), value), kResultOk);
    EXPECT_EQ(value, 0.0);
}

TEST(NoteExpressionConverterWrapper, RefusesUnreadableText)
{
    // Null, empty, a word, 1e39 (beyond the float range) and -inf are all refused, and value keeps
    // its prior 0.75.
    for (const TChar* input : {static_cast<const TChar*>(nullptr), asTChar(u""),
                               asTChar(u"semitones"), asTChar(u"1e39"), asTChar(u"-inf")})
    {
        // The trace narrows each UTF-16 unit to a char, which keeps these ASCII inputs readable.
        SCOPED_TRACE(input ? std::string(input, input + toU16String(input).size()) : "null");
        NoteExpressionValue value = 0.75;
        EXPECT_EQ(tuning()->getValueByString(input, value), kResultFalse);
        EXPECT_EQ(value, 0.75);
    }
}

TEST(NoteExpressionConverterWrapper, WithoutConverterNothingConverts)
{
    const auto type = custom(nullptr);
    String128 string{};
    // The string is filled first so the test shows a failed conversion leaves it as it was.
    UString(string, 128).assign(STR16("kept"));
    EXPECT_EQ(type->getStringByValue(0.5, string), kResultFalse);
    EXPECT_EQ(toU16String(string), u"kept");
    NoteExpressionValue value = 0.75;
    EXPECT_EQ(type->getValueByString(asTChar(u"10"), value), kResultFalse);
    EXPECT_EQ(value, 0.75);
}

TEST(NoteExpressionConverterWrapper, FailedAllocationAnswersAResultCode)
{
    // A converter with texts long enough to need the heap.
    const auto type = custom(&P::noiseColorConverter());
    String128 string{};
    NoteExpressionValue value = 0.75;
    tresult shown = kResultOk;
    tresult read = kResultOk;
    bool failedShowing = false;
    bool failedReading = false;
    {
        // Each failure scope covers one call, and failed() confirms an allocation was in fact
        // refused inside it, so a call that never allocated would fail the checks below instead of
        // passing.
        const Vantle::Test::AllocationFailure failure(0);
        shown = type->getStringByValue(0.75, string);
        failedShowing = failure.failed();
    }
    {
        const Vantle::Test::AllocationFailure failure(0);
        // A long numeric input, so reading it also reaches the heap; on failure value must stay
        // 0.75.
        read = type->getValueByString(asTChar(u"50.000000000000000000"), value);
        failedReading = failure.failed();
    }
    EXPECT_TRUE(failedShowing);
    EXPECT_EQ(shown, kOutOfMemory);
    EXPECT_TRUE(failedReading);
    EXPECT_EQ(read, kOutOfMemory);
    EXPECT_EQ(value, 0.75);
}

TEST(NoteExpressionConverterWrapper, RunTimeClassIdentity)
{
    const auto type = tuning();
    // isA names only the most derived class, while isTypeOf also matches the bases unless its
    // second argument is false.
    EXPECT_STREQ(type->isA(), "NoteExpressionConverterWrapper");
    EXPECT_FALSE(type->isA("NoteExpressionType"));
    for (const char* base : {"NoteExpressionConverterWrapper", "NoteExpressionType", "FObject"})
    {
        SCOPED_TRACE(base);
        EXPECT_TRUE(type->isTypeOf(base));
    }
    EXPECT_FALSE(type->isTypeOf("NoteExpressionType", false));
}
