/*
 * Checks StringList, a converter whose plain value indexes a fixed array of texts. It covers the
 * normalized mapping and its rounding, parsing that accepts only the index number, and the
 * reversed order chosen by the second template argument. It also covers the texts shown for
 * fractional, out-of-range, infinite and NaN plain values, which all stay inside the list.
 */
#include "parameter/string_list.h"

#include <gtest/gtest.h>

#include <limits>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

// Four entries give three steps, so each step is one third of the normalized range.
const std::array<std::string, 4> kWaves{"Saw", "Square", "Sine", "Triangle"};

TEST(StringList, PlainValueIsTheListIndex)
{
    const StringList<4, 0> wave(kWaves);
    EXPECT_EQ(wave.toString(2.f), "Sine");
    EXPECT_EQ(wave.stepCount(), 3);
    EXPECT_EQ(wave.toPlain(0.f), 0.f);
    EXPECT_EQ(wave.toPlain(0.5f), 2.f); // 1.5 rounds away from zero
    // 0.4 * 3 = 1.2, which rounds down to index 1.
    EXPECT_EQ(wave.toPlain(0.4f), 1.f);
    EXPECT_EQ(wave.toPlain(1.f), 3.f);
    EXPECT_FLOAT_EQ(wave.toNormalized(1.f), 1.f / 3.f);
    EXPECT_EQ(wave.toString(wave.toPlain(1.f / 3.f)), "Square");
}

TEST(StringList, ReadsTheIndexNotTheText)
{
    const StringList<4, 0> wave(kWaves);
    EXPECT_FLOAT_EQ(wave.fromString("1").value(), 1.f);
    EXPECT_FALSE(wave.fromString("Sine").has_value());
}

TEST(StringList, ReversedListStartsAtTheLastText)
{
    // With 1 as the second argument, plain i shows entry 3 - i. So 0 shows Triangle and 1 shows
    // Sine.
    const StringList<4, 1> reversed(kWaves);
    EXPECT_EQ(reversed.toString(0.f), "Triangle");
    EXPECT_EQ(reversed.toString(3.f), "Saw");
    EXPECT_EQ(reversed.toString(1.f), "Sine");
}

TEST(StringList, TextOfAnyPlainValueStaysInsideTheList)
{
    const StringList<4, 0> wave(kWaves);
    struct Case
    {
        const char* name;
        float plain;
        const char* text;
    };
    // Fractions truncate toward zero, so 2.9 gives Sine and -0.5 gives Saw. Values past either
    // end, and infinity, stay at the nearer end, and NaN shows the first entry.
    const Case cases[] = {
        {"fraction_truncates", 2.9f, "Sine"},
        {"last", 3.f, "Triangle"},
        {"past_end", 7.f, "Triangle"},
        {"huge", 1e30f, "Triangle"},
        {"small_negative_fraction", -0.5f, "Saw"},
        {"negative", -3.f, "Saw"},
        {"infinite", std::numeric_limits<float>::infinity(), "Triangle"},
        {"nan", std::numeric_limits<float>::quiet_NaN(), "Saw"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wave.toString(c.plain), c.text);
    }
}

} // namespace
} // namespace Vantle::Test
