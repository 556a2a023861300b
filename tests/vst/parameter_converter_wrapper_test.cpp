/*
 * Checks the VST parameter wrapper that puts a shared converter behind the SDK parameter
 * interface. It covers the plain range the wrapper reports, the info and starting value it keeps,
 * conversions that pass through float, the texts it shows and the numbers it reads back from text.
 * Every test builds its wrapper through wrap() or owned(new ...), so an IPtr is the only owner.
 * Expected numbers come from the converters' own curves. Texts are compared as UTF-16 through
 * toU16String, and asTChar hands char16_t literals to the TChar API.
 */
#include "vst/parameter_converter_wrapper.h"

#include "parameter/shared_converters.h"
#include "tests/support/allocation_counter.h"
#include "tools/vsthost/utf16_text.h"

#include "pluginterfaces/base/ustring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VstImpl::ParameterConverterWrapper;
namespace P = Tolvek::Parameter;
using Vantle::VstHost::asTChar;
using Vantle::VstHost::toU16String;

namespace
{

// Builds an automatable wrapper with id 42 and the given step count and default. owned() adopts
// the single reference from new, so the returned IPtr frees the wrapper when it goes.
IPtr<ParameterConverterWrapper> wrap(const P::IConverter* converter, int32 stepCount = 0,
                                     ParamValue defaultValue = 0.0)
{
    ParameterInfo info{};
    info.id = 42;
    info.stepCount = stepCount;
    info.defaultNormalizedValue = defaultValue;
    info.flags = ParameterInfo::kCanAutomate;
    return owned(new ParameterConverterWrapper(info, converter));
}

} // namespace

// The bounds are the converter's two ends in its own order, not sorted, so a falling converter
// gives a min above its max. A null converter gives 0 for both.
TEST(ParameterConverterWrapper, PlainBoundsAreTheConvertersEndsAsTheyCome)
{
    struct Case
    {
        const char* name;
        const P::IConverter* converter;
        // The tolerance is zero where an end is exact and small where float maths leaves rounding.
        double min, max, tolerance;
    };
    const Case cases[] = {
        {"cutoff", &P::cutoffConverter(), 20.0, 22050.0, 1e-3},
        {"bipolar_percent", &P::bipolarPercentConverter(), -100.0, 100.0, 0.0},
        // Falls from 4 s to 1 ms; the bounds keep that direction.
        {"contour_runs_backwards", &P::contourConverter(), 4.0, 0.001, 1e-6},
        {"no_converter", nullptr, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto wrapper = wrap(c.converter);
        EXPECT_NEAR(wrapper->getMin(), c.min, c.tolerance);
        EXPECT_NEAR(wrapper->getMax(), c.max, c.tolerance);
    }
}

// The whole ParameterInfo, title and padding included, must come back byte for byte, hence memcmp
// rather than a field-by-field check. The start value is the default: 2/3 with stepCount 3 is the
// third of four list entries.
TEST(ParameterConverterWrapper, KeepsTheInfoAndStartsAtItsDefault)
{
    ParameterInfo info{};
    info.id = 0x30001;
    // UString writes the UTF-16 title into the fixed 128-unit array.
    UString(info.title, 128).assign(STR16("Wave"));
    info.stepCount = 3;
    info.defaultNormalizedValue = 2.0 / 3.0;
    info.unitId = 1;
    info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList;
    const auto wrapper = owned(new ParameterConverterWrapper(info, &P::oscWaveConverter()));
    EXPECT_EQ(std::memcmp(&wrapper->getInfo(), &info, sizeof(info)), 0);
    EXPECT_EQ(wrapper->getNormalized(), 2.0 / 3.0);
    EXPECT_EQ(wrapper->getConverter(), &P::oscWaveConverter());
}

TEST(ParameterConverterWrapper, ConvertsThroughSinglePrecision)
{
    const auto cutoff = wrap(&P::cutoffConverter());
    // The cutoff midpoint follows an exponential sweep: 20 · (22050 / 20)^0.5 = 20 · 33.20 ≈
    // 664.08.
    EXPECT_NEAR(cutoff->toPlain(0.5), 664.0784, 1e-3);
    EXPECT_EQ(cutoff->toPlain(1.0), 22050.0);
    EXPECT_NEAR(cutoff->toNormalized(664.0784), 0.5, 1e-6);

    const auto percent = wrap(&P::bipolarPercentConverter());
    // The percent range is -100 to 100. So 0.75 maps to -100 + 0.75 · 200 = 50, and -50 maps back
    // to 0.25.
    EXPECT_EQ(percent->toPlain(0.75), 50.0);
    EXPECT_EQ(percent->toNormalized(-50.0), 0.25);
    // Every answer is a float widened: the engine sees exactly the same value.
    for (const double v : {0.1, 0.3, 0.7})
    {
        SCOPED_TRACE(v);
        const double plain = cutoff->toPlain(v);
        // A double that survives a round trip through float unchanged was already a float.
        EXPECT_EQ(double(float(plain)), plain);
        EXPECT_EQ(double(float(cutoff->toNormalized(plain))), cutoff->toNormalized(plain));
    }
    // Out of range plain values are not clamped, like the converter.
    EXPECT_EQ(percent->toNormalized(300.0), 2.0);
}

TEST(ParameterConverterWrapper, ShowsTheConvertersTexts)
{
    struct Case
    {
        const char* name;
        const P::IConverter* converter;
        ParamValue value;
        std::u16string expected;
    };
    // A list value of 1/3 picks the second entry. The contour at 0 shows the top of its falling
    // range, 4, with three decimals.
    const Case cases[] = {
        {"list_entry", &P::oscWaveConverter(), 1.0 / 3.0, u"Square"},
        {"list_last", &P::oscWaveConverter(), 1.0, u"Triangle"},
        {"exponential_mid", &P::cutoffConverter(), 0.5, u"664.1"},
        {"decibel_floor", &P::volumeDbConverter(), 0.0, u"-oo"},
        {"decibel_unity", &P::volumeDbConverter(), 1.0, u"0.0"},
        {"ratio", &P::ratioConverter(), 0.5, u"50:50"},
        {"noise_colour", &P::noiseColorConverter(), 0.5, u"White"},
        {"backwards", &P::contourConverter(), 0.0, u"4.000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Zeroed, so a call that writes nothing compares as an empty text.
        String128 string{};
        wrap(c.converter)->toString(c.value, string);
        EXPECT_EQ(toU16String(string), c.expected);
    }
}

// fromString takes the number at the start of the text after any spaces and ignores what follows.
// The result is clamped to [0, 1], and on a falling range the smallest plain value is the top.
TEST(ParameterConverterWrapper, ReadsTheNumberAtTheStartOfTheText)
{
    struct Case
    {
        const char* name;
        const P::IConverter* converter;
        const char16_t* input;
        double expected;
    };
    const Case cases[] = {
        // A list takes its index; its entries' texts are not numbers.
        {"list_index", &P::oscWaveConverter(), u"1", 1.0 / 3.0},
        {"unit_after_number", &P::bipolarPercentConverter(), u"50 %", 0.75},
        {"leading_space", &P::bipolarPercentConverter(), u"  -50", 0.25},
        {"decibel_floor_text", &P::volumeDbConverter(), u"-oo", double(0.000015849f)},
        {"above_range_gives_top", &P::bipolarPercentConverter(), u"150", 1.0},
        {"below_range_gives_bottom", &P::bipolarPercentConverter(), u"-1000", 0.0},
        {"backwards_range", &P::contourConverter(), u"0.001", 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Preset to -1, so a value left unwritten fails the near-check.
        ParamValue value = -1.0;
        ASSERT_TRUE(wrap(c.converter)->fromString(asTChar(c.input), value));
        EXPECT_NEAR(value, c.expected, 1e-7);
    }
}

// Each unreadable text must return false and leave the value untouched.
TEST(ParameterConverterWrapper, RefusesTextItCannotRead)
{
    const auto wave = wrap(&P::oscWaveConverter());
    const auto percent = wrap(&P::percentConverter());
    // 300 units, longer than a String128 holds.
    const std::u16string longNonsense(300, u'x');
    struct Case
    {
        const char* name;
        const ParameterConverterWrapper* wrapper;
        const TChar* input;
    };
    const Case cases[] = {
        {"null", percent, nullptr},
        {"empty", percent, asTChar(u"")},
        {"letters", percent, asTChar(u"abc")},
        {"list_entry_text", wave, asTChar(u"Square")},
        {"beyond_float", percent, asTChar(u"1e40")},
        {"infinity", percent, asTChar(u"inf")},
        {"not_a_number", percent, asTChar(u"nan")},
        {"long_text", percent, asTChar(longNonsense.c_str())},
        {"unpaired_surrogate", percent, asTChar(u"\xD800")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParamValue value = 0.123;
        EXPECT_FALSE(c.wrapper->fromString(c.input, value));
        EXPECT_EQ(value, 0.123);
    }
}

// With a null converter every call is inert. Conversions give 0, toString keeps the buffer's old
// text, and fromString refuses and keeps the value.
TEST(ParameterConverterWrapper, WithoutConverterNothingConverts)
{
    const auto wrapper = wrap(nullptr);
    EXPECT_EQ(wrapper->toPlain(0.7), 0.0);
    EXPECT_EQ(wrapper->toNormalized(12.0), 0.0);
    String128 string{};
    UString(string, 128).assign(STR16("kept"));
    wrapper->toString(0.5, string);
    EXPECT_EQ(toU16String(string), u"kept");
    ParamValue value = 0.25;
    EXPECT_FALSE(wrapper->fromString(asTChar(u"0.5"), value));
    EXPECT_EQ(value, 0.25);
}

// AllocationFailure(0) makes the first heap allocation in its scope fail, and failed() confirms
// one did. toString must then leave an empty text rather than the stale one, and fromString must
// refuse without touching the value, with neither letting bad_alloc escape.
TEST(ParameterConverterWrapper, FailedAllocationNeverLeavesTheCall)
{
    // Texts long enough to need the heap.
    const auto wrapper = wrap(&P::noiseColorConverter());
    String128 string{};
    UString(string, 128).assign(STR16("stale"));
    bool failed = false;
    {
        const Vantle::Test::AllocationFailure failure(0);
        wrapper->toString(0.75, string);
        failed = failure.failed();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(toU16String(string), u"");

    ParamValue value = 0.25;
    bool read = true;
    {
        const Vantle::Test::AllocationFailure failure(0);
        // Twenty decimals make the text long enough to need a heap buffer.
        read = wrapper->fromString(asTChar(u"50.000000000000000000"), value);
        failed = failure.failed();
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(read);
    EXPECT_EQ(value, 0.25);
}

// isA answers only for the class's own name, while isTypeOf also answers for each base up to
// FObject. FCast must find RangeParameter from a plain FObject pointer.
TEST(ParameterConverterWrapper, RunTimeClassIdentity)
{
    const auto wrapper = wrap(&P::percentConverter());
    EXPECT_STREQ(wrapper->isA(), "ParameterConverterWrapper");
    EXPECT_TRUE(wrapper->isA("ParameterConverterWrapper"));
    EXPECT_FALSE(wrapper->isA("RangeParameter"));
    for (const char* base : {"ParameterConverterWrapper", "RangeParameter", "Parameter", "FObject"})
    {
        SCOPED_TRACE(base);
        EXPECT_TRUE(wrapper->isTypeOf(base));
    }
    EXPECT_FALSE(wrapper->isTypeOf("StringListParameter"));
    EXPECT_NE(FCast<RangeParameter>(static_cast<FObject*>(wrapper.get())), nullptr);
}
