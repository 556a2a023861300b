/*
 * Checks exponential converters defined by minimum, maximum and the plain value at normalized 0.5.
 * Each curve passes through those three points both ways, round-trips across its travel and is
 * monotonic. The texts show the template's number of decimals, and modulation adds scale() with
 * the result held between the ends, also when the range runs downward.
 */
#include "parameter/exponential.h"

#include <gtest/gtest.h>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

// One curve's defining points and the plain-value error allowed at them, larger for wider ranges.
struct PointCase
{
    const char* name;
    float minimum, maximum, mid;
    float tolerance;
};

// Every curve passes through its three defining points both ways.
TEST(Exponential, PassesThroughMinimumMidAndMaximum)
{
    // The three frequency mids are geometric means of their ends, e.g. sqrt(20 x 22050) is about
    // 664.078, while spread's mid of 25 is not, so the curve is checked only at the given points.
    const PointCase cases[] = {
        {"cutoff", 20.f, 22050.f, 664.0784f, 0.01f},
        {"lo_cut", 20.f, 1000.f, 141.42134f, 0.001f},
        {"hi_cut", 1000.f, 22050.f, 4695.7427f, 0.01f},
        {"spread", 0.f, 200.f, 25.f, 1e-4f},
        {"lfo_rate", 0.01f, 30.f, 1.f, 1e-5f},
        {"envelope_time", 0.f, 32.f, 1.f, 1e-5f},
        {"contour_downwards", 4.f, 0.001f, 0.25f, 1e-5f},
    };
    for (const PointCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Exponential<3> curve(c.minimum, c.maximum, c.mid);
        EXPECT_NEAR(curve.toPlain(0.f), c.minimum, c.tolerance);
        EXPECT_NEAR(curve.toPlain(0.5f), c.mid, c.tolerance);
        EXPECT_NEAR(curve.toPlain(1.f), c.maximum, c.tolerance);
        // Normalized tolerances stay fixed, since normalized values do not grow with the range.
        EXPECT_NEAR(curve.toNormalized(c.minimum), 0.f, 1e-6f);
        EXPECT_NEAR(curve.toNormalized(c.mid), 0.5f, 1e-5f);
        EXPECT_NEAR(curve.toNormalized(c.maximum), 1.f, 1e-5f);
    }
}

TEST(Exponential, CutoffShowsOneDecimal)
{
    const Exponential<1> cutoff(20.f, 22050.f, 664.078f);
    EXPECT_NEAR(cutoff.toPlain(0.5f), 664.078f, 0.01f);
    // One decimal, hence "664.1" for about 664.078.
    EXPECT_EQ(cutoff.toString(cutoff.toPlain(0.5f)), "664.1");
    EXPECT_FLOAT_EQ(cutoff.toPlain(1.f), 22050.f);
    EXPECT_EQ(cutoff.toString(22050.f), "22050.0");
    // A step count of 0 marks a continuous parameter.
    EXPECT_EQ(cutoff.stepCount(), 0);
}

TEST(Exponential, RoundTripsAcrossTheTravel)
{
    const Exponential<3> time(0.f, 32.f, 1.f);
    // Nineteen points from 0.05 to 0.95; n drifts slightly through float sums, which is harmless
    // since each check compares with n itself.
    for (float n = 0.05f; n < 1.f; n += 0.05f)
    {
        SCOPED_TRACE(n);
        EXPECT_NEAR(time.toNormalized(time.toPlain(n)), n, 1e-5f);
    }
    // Monotonic: more travel, longer time.
    EXPECT_LT(time.toPlain(0.25f), time.toPlain(0.5f));
    EXPECT_LT(time.toPlain(0.5f), time.toPlain(0.75f));
}

TEST(Exponential, NegativeModulationMirrorsPositive)
{
    const Exponential<2> spread(0.f, 200.f, 25.f);
    // scale(-m) is -scale(m), and scale(0.5) is mid minus minimum, 25.
    EXPECT_FLOAT_EQ(spread.scale(-0.5f), -spread.scale(0.5f));
    EXPECT_FLOAT_EQ(spread.scale(0.5f), 25.f);
    // 100 - 25 = 75; 190 + 25 = 215 is held at 200; 10 - 25 = -15 is held at 0.
    EXPECT_FLOAT_EQ(spread.addModulation(100.f, -0.5f), 75.f);
    EXPECT_FLOAT_EQ(spread.addModulation(190.f, 0.5f), 200.f);
    EXPECT_FLOAT_EQ(spread.addModulation(10.f, -0.5f), 0.f);
}

// A downward range still follows modulation and stays between its ends.
TEST(Exponential, DownwardRangeModulatesWithinItsEnds)
{
    const Exponential<3> contour(4.f, 0.001f, 0.25f);
    // minimum and maximum keep the given order, so minimum is the larger value here.
    EXPECT_FLOAT_EQ(contour.minimum(), 4.f);
    EXPECT_FLOAT_EQ(contour.maximum(), 0.001f);
    // scale(0.5) is mid - minimum = -3.75: half the travel from 4 s lands at 0.25 s.
    EXPECT_NEAR(contour.addModulation(4.f, 0.5f), 0.25f, 1e-5f);
    EXPECT_NEAR(contour.addModulation(0.25f, -0.5f), 4.f, 1e-5f);
    // 0.25 plus the full downward travel is held at 0.001, and 2 minus the full travel would pass
    // 4 and is held there.
    EXPECT_FLOAT_EQ(contour.addModulation(0.25f, 1.f), 0.001f);
    EXPECT_FLOAT_EQ(contour.addModulation(2.f, -1.f), 4.f);
}

} // namespace
} // namespace Vantle::Test
