/*
 * Checks Ratio over -100 to 100, whose text shows two shares that sum to 100, along with its
 * linear mapping, its number parsing and its zero step count.
 */
#include "parameter/ratio.h"

#include <gtest/gtest.h>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

TEST(Ratio, ShowsBothShares)
{
    const Ratio ratio(-100.f, 100.f);
    struct Case
    {
        float plain;
        const char* text;
    };
    // The left share is (100 - plain) / 2, so -50 gives 75:25 and 50 gives 25:75.
    const Case cases[] = {
        {0.f, "50:50"},
        {-100.f, "100:0"},
        {100.f, "0:100"},
        {-50.f, "75:25"},
        {50.f, "25:75"},
        // Beyond the range the shares stay at the ends.
        {-300.f, "100:0"},
        {250.f, "0:100"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ratio.toString(c.plain), c.text);
    }
}

TEST(Ratio, MapsLinearlyAndReadsNumbers)
{
    const Ratio ratio(-100.f, 100.f);
    EXPECT_FLOAT_EQ(ratio.toPlain(0.5f), 0.f);
    EXPECT_FLOAT_EQ(ratio.toNormalized(-50.f), 0.25f);
    EXPECT_FLOAT_EQ(ratio.fromString("-20").value(), -20.f);
    // A step count of 0 marks a continuous parameter rather than a list of steps.
    EXPECT_EQ(ratio.stepCount(), 0);
}

} // namespace
} // namespace Vantle::Test
