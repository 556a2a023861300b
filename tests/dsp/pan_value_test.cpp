#include "dsp/pan_value.h"

#include <gtest/gtest.h>

#include <cmath>

using Tolvek::Dsp::PanValue;

TEST(PanValue, EqualPowerLaw)
{
    struct Case
    {
        const char* name;
        float value;
        float stored;
        float a;
        float b;
    };
    const Case cases[] = {
        {"hard_a", -1.f, -1.f, 1.f, 0.f},
        {"centre", 0.f, 0.f, 0.70710678f, 0.70710678f},
        {"hard_b", 1.f, 1.f, 0.f, 1.f},
        {"clamped", 3.f, 1.f, 0.f, 1.f},
        {"half_b", 0.5f, 0.5f, 0.38268343f, 0.92387953f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PanValue pan;
        const PanValue::Gains g = pan.setValue(c.value);
        EXPECT_FLOAT_EQ(pan.value(), c.stored);
        EXPECT_NEAR(g.a, c.a, 1e-6f);
        EXPECT_NEAR(g.b, c.b, 1e-6f);
    }
}

TEST(PanValue, ConstructedAtHalfAndPowerIsConstantEverywhere)
{
    PanValue pan;
    EXPECT_FLOAT_EQ(pan.value(), 0.5f);
    // The default of 0.5 gives angle 3 pi/8, so cos = 0.38268 and sin = 0.92388.
    EXPECT_NEAR(pan.gainA(), 0.38268f, 1e-5f);
    EXPECT_NEAR(pan.gainB(), 0.92388f, 1e-5f);
    for (float v = -1.f; v <= 1.f; v += 0.01f)
    {
        const PanValue::Gains g = pan.setValue(v);
        ASSERT_NEAR(g.a * g.a + g.b * g.b, 1.f, 1e-6f) << v;
    }
}
