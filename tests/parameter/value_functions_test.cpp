/*
 * Checks the numeric helpers: roundToDecimals, with halves rounded away from zero and no negative
 * zero; clamp and clamp01; formatValue, with a fixed count of decimals and no unit; and
 * parseValue, which reads a leading finite number as strtof would and refuses anything else.
 */
#include "parameter/value_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

TEST(RoundToDecimals, RoundsHalfAwayFromZero)
{
    struct Case
    {
        const char* name;
        float in, expected;
        int decimals;
    };
    // 0.0625 and -1.125 are exact in binary, so at three and two decimals they sit exactly on a
    // half. They round away from zero to 0.063 and -1.13.
    const Case cases[] = {
        {"quarter_to_one_decimal", 0.25f, 0.3f, 1},
        {"minus_half_to_integer", -0.5f, -1.f, 0},
        {"two_and_a_half_up", 2.5f, 3.f, 0},
        {"minus_two_and_a_half_down", -2.5f, -3.f, 0},
        {"below_half_down", 2.49f, 2.f, 0},
        {"three_decimals", 0.0625f, 0.063f, 3},
        {"two_decimals_negative", -1.125f, -1.13f, 2},
        {"already_rounded", 664.1f, 664.1f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        float out = 0.f;
        // The decimal count is a template argument, so each case selects its instantiation through
        // the switch. Any count above 2 uses 3.
        switch (c.decimals)
        {
        case 0:
            out = roundToDecimals<0>(c.in);
            break;
        case 1:
            out = roundToDecimals<1>(c.in);
            break;
        case 2:
            out = roundToDecimals<2>(c.in);
            break;
        default:
            out = roundToDecimals<3>(c.in);
            break;
        }
        EXPECT_FLOAT_EQ(out, c.expected);
    }
}

TEST(RoundToDecimals, ZeroAndSmallNegativesGivePositiveZero)
{
    // A negative zero would print as "-0" in a value text.
    EXPECT_FALSE(std::signbit(roundToDecimals<0>(0.f)));
    // -0.3 rounds to zero, and the result must be +0, not -0.
    EXPECT_FALSE(std::signbit(roundToDecimals<0>(-0.3f)));
    EXPECT_FALSE(std::signbit(roundToDecimals<2>(-0.001f)));
}

TEST(Clamp, LimitsFromAboveThenBelow)
{
    EXPECT_EQ(clamp(5.f, 0.f, 1.f), 1.f);
    EXPECT_EQ(clamp(-5.f, 0.f, 1.f), 0.f);
    EXPECT_EQ(clamp(0.25f, 0.f, 1.f), 0.25f);
    EXPECT_EQ(clamp(0.5f, 4.f, 0.001f), 4.f); // lo > hi: lo wins
    EXPECT_EQ(clamp01(1.5f), 1.f);
    EXPECT_EQ(clamp01(-0.5f), 0.f);
}

TEST(FormatValue, PrintsFixedDecimalsWithoutUnit)
{
    EXPECT_EQ(formatValue(664.078f, 1), "664.1");
    EXPECT_EQ(formatValue(0.5f, 3), "0.500");
    EXPECT_EQ(formatValue(-50.f, 0), "-50");
    EXPECT_EQ(formatValue(22050.f, 1), "22050.0");
    // The largest float fits the text buffer in full.
    EXPECT_EQ(formatValue(std::numeric_limits<float>::max(), 3).size(), 43u);
}

TEST(ParseValue, ReadsLeadingNumberLikeStrtof)
{
    struct Case
    {
        const char* name;
        const char* text;
        float expected;
    };
    // 1e-60 is below the smallest float, and it reads as 0 instead of being refused.
    const Case cases[] = {
        {"unit_ignored", "12.5 Hz", 12.5f}, {"leading_space", "  -3", -3.f},
        {"plus_sign", "+7", 7.f},           {"exponent", "1e3", 1000.f},
        {"trailing_text", "0.25dB", 0.25f}, {"underflow_is_zero", "1e-60", 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto value = parseValue(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_FLOAT_EQ(*value, c.expected);
    }
}

TEST(ParseValue, RefusesTextWithoutAFiniteNumber)
{
    // 1e39 and -1e39 exceed the float range, while inf and nan parse but are not finite. Each is
    // refused, like empty, blank or non-numeric text.
    for (const char* text : {"", "   ", "abc", "Hz 12", "-", "1e39", "-1e39", "inf", "nan"})
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseValue(text).has_value());
    }
}

} // namespace
} // namespace Vantle::Test
