/*
 * Checks tessel::approxEqual against a table of float pairs, each tried in both argument orders so
 * the verdict must not depend on which value comes first.
 */
#include "dsplib/tessel/src/math/approx_equal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Moves x up by n representable floats toward infinity; near 1000 one step is 2^-14, so four steps
// is about 2.4e-4.
float ulpsAbove(float x, int n)
{
    for (int i = 0; i < n; ++i)
        x = std::nextafter(x, std::numeric_limits<float>::infinity());
    return x;
}

TEST(ApproxEqual, AcceptsOnlyRoundingNoise)
{
    struct Case
    {
        const char* name;
        float x, y;
        bool expect;
    };
    // Near zero one float epsilon passes and 2.5e-7, about two epsilons, fails; at 1000 four ulps
    // pass and five fail.
    const Case cases[] = {
        {"identical", 0.25f, 0.25f, true},
        {"signed_zeros", 0.f, -0.f, true},
        {"one_epsilon_near_zero", 0.f, 1.1920929e-7f, true},
        {"two_epsilon_near_zero", 0.f, 2.5e-7f, false},
        {"one_ulp_at_one", 1.f, 1.0000001f, true},
        {"four_ulps_at_1000", 1000.f, ulpsAbove(1000.f, 4), true},
        {"five_ulps_at_1000", 1000.f, ulpsAbove(1000.f, 5), false},
        {"four_ulps_negative", -3.f, -ulpsAbove(3.f, 4), true},
        {"opposite_signs", 1.f, -1.f, false},
        {"clearly_apart", 0.5f, 0.5001f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tessel::approxEqual(c.x, c.y), c.expect);
        // The swapped call proves the comparison is symmetric for every case.
        EXPECT_EQ(tessel::approxEqual(c.y, c.x), c.expect);
    }
}

} // namespace
