/*
 * Checks NoiseColor over -100 to 100. Its text names Blue, White and Pink at the two ends and the
 * centre. Between them it shows the two neighbouring colours with their shares. Its plain and
 * normalized values map linearly.
 */
#include "parameter/noise_color.h"

#include <gtest/gtest.h>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

TEST(NoiseColor, NamesColoursAndBlends)
{
    const NoiseColor color(-100.f, 100.f);
    struct Case
    {
        float plain;
        const char* text;
    };
    // The Blue share is the distance from White as a percent of the half range. At -80 that gives
    // B 80:20 WT. At 20 the value is 20% of the way to Pink, so it reads WT 80:20 PK.
    const Case cases[] = {
        {-100.f, "Blue"},
        {0.f, "White"},
        {100.f, "Pink"},
        {-50.f, "B 50:50 WT"},
        {-80.f, "B 80:20 WT"},
        {50.f, "WT 50:50 PK"},
        {20.f, "WT 80:20 PK"},
        {-20.f, "B 20:80 WT"},
        // Out of range: the blend stays at the nearer colour.
        {-150.f, "B 100:0 WT"},
        {150.f, "WT 0:100 PK"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(color.toString(c.plain), c.text);
    }
}

TEST(NoiseColor, MapsLinearly)
{
    const NoiseColor color(-100.f, 100.f);
    EXPECT_FLOAT_EQ(color.toPlain(0.5f), 0.f);
    EXPECT_FLOAT_EQ(color.toPlain(0.f), -100.f);
    EXPECT_FLOAT_EQ(color.toNormalized(100.f), 1.f);
}

} // namespace
} // namespace Vantle::Test
