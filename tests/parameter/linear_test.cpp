/*
 * Checks linear converters whose template argument is the number of decimals. The plain value is
 * minimum plus n times the range, with n held to 0..1, while plain input to toNormalized is not
 * clamped. Zero decimals round plain values half away from zero, range ends are rounded to the
 * decimals, text shows exactly that many, typed numbers are parsed, and modulation stays in the
 * range.
 */
#include "parameter/linear.h"

#include <gtest/gtest.h>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

TEST(Linear, WholeNumbersMapBothWays)
{
    const Linear<0> detune(-100.f, 100.f);
    // -100 + 0.25 x 200 = -50.
    EXPECT_EQ(detune.toPlain(0.25f), -50.f);
    EXPECT_FLOAT_EQ(detune.toNormalized(-50.f), 0.25f);
    EXPECT_EQ(detune.toString(-50.f), "-50");
    EXPECT_EQ(detune.toPlain(0.f), -100.f);
    EXPECT_EQ(detune.toPlain(1.f), 100.f);
    // Whole-number output alone does not make the converter stepped.
    EXPECT_EQ(detune.stepCount(), 0);
}

TEST(Linear, ZeroDecimalsRoundsPlainHalfAwayFromZero)
{
    const Linear<0> detune(-100.f, 100.f);
    EXPECT_EQ(detune.toPlain(0.503f), 1.f);   // 0.6 rounds up
    EXPECT_EQ(detune.toPlain(0.4975f), -1.f); // -1.0 stays
    EXPECT_EQ(detune.toPlain(0.5025f), 1.f);  // +0.5 rounds away from zero
    const Linear<1> percent(0.f, 100.f);
    EXPECT_FLOAT_EQ(percent.toPlain(0.123f), 12.3f); // one decimal does not round
}

TEST(Linear, ClampsNormalizedInputButNotPlainInput)
{
    const Linear<1> pan(-100.f, 100.f);
    // 1.5 and -0.5 are held to the ends, but toNormalized(200) = (200 + 100) / 200 = 1.5 is not
    // held.
    EXPECT_FLOAT_EQ(pan.toPlain(1.5f), 100.f);
    EXPECT_FLOAT_EQ(pan.toPlain(-0.5f), -100.f);
    EXPECT_FLOAT_EQ(pan.toNormalized(200.f), 1.5f);
    EXPECT_FLOAT_EQ(pan.toNormalized(-150.f), -0.25f);
}

TEST(Linear, TextShowsTheConvertersDecimals)
{
    EXPECT_EQ(Linear<3>(0.001f, 1.f).toString(0.5f), "0.500");
    EXPECT_EQ(Linear<2>(1.f, 9.f).toString(5.f), "5.00");
    EXPECT_EQ(Linear<1>(0.f, 100.f).toString(33.333f), "33.3");
    EXPECT_EQ(Linear<0>(1.f, 16.f).toString(16.f), "16");
}

TEST(Linear, ReadsTypedNumbers)
{
    const Linear<1> percent(0.f, 100.f);
    // A unit after the number is accepted, while text without a number yields nothing.
    EXPECT_FLOAT_EQ(percent.fromString("12.5 %").value(), 12.5f);
    EXPECT_FALSE(percent.fromString("loud").has_value());
}

TEST(Linear, RangeEndsAreRoundedToTheDecimals)
{
    // 0.04 and 99.96 round to 0.0 and 100.0 at one decimal, giving a range of 100.
    const Linear<1> rounded(0.04f, 99.96f);
    EXPECT_FLOAT_EQ(rounded.minimum(), 0.f);
    EXPECT_FLOAT_EQ(rounded.maximum(), 100.f);
    EXPECT_FLOAT_EQ(rounded.range(), 100.f);
    const Linear<3> glide(0.001f, 1.f);
    // 0.001 + 0.5 x 0.999 = 0.5005: with three decimals only the ends are rounded, not the plain
    // value.
    EXPECT_FLOAT_EQ(glide.toPlain(0.5f), 0.5005f);
}

TEST(Linear, ModulationStaysInsideTheRange)
{
    const Linear<1> depth(-100.f, 100.f);
    struct Case
    {
        const char* name;
        float plain, modulation, expected;
    };
    // 90 + 0.1 x 200 = 110 is held at 100, -90 - 40 = -130 is held at -100, and -100 + 200 reaches
    // 100.
    const Case cases[] = {
        {"up_to_max", 90.f, 0.1f, 100.f},
        {"inside", 0.f, 0.25f, 50.f},
        {"down_inside", 0.f, -0.25f, -50.f},
        {"down_to_min", -90.f, -0.2f, -100.f},
        {"full_swing_from_min", -100.f, 1.f, 100.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(depth.addModulation(c.plain, c.modulation), c.expected);
    }
    // scale(m) is m times the range: -0.5 x 200 = -100.
    EXPECT_FLOAT_EQ(depth.scale(-0.5f), -100.f);
}

} // namespace
} // namespace Vantle::Test
