/*
 * Checks that SmoothedValue glides in a straight line: setSteps sets how many advances a glide
 * takes, snap places the value with no glide, and setTarget starts a glide that moves by an equal
 * step on each advance until the value lands exactly on the target and reports settled.
 */
#include "components/smoothed_value.h"

#include <gtest/gtest.h>

using Tolvek::Components::SmoothedValue;

TEST(SmoothedValue, ArrivesOnTheTargetAfterItsStepsWhateverTheDistance)
{
    struct Case
    {
        const char* name;
        float from;
        float to;
        int32_t steps;
    };
    const Case cases[] = {
        {"up_by_one", 0.f, 1.f, 64},
        {"down_across_zero", 0.3f, -0.2f, 32},
        {"small_step", 0.25f, 0.3f, 96},
        {"single_step", 1.f, 0.f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SmoothedValue v;
        v.setSteps(c.steps);
        v.snap(c.from);
        v.setTarget(c.to);
        // For "down_across_zero" this gives (-0.2 - 0.3) / 32 = -0.015625 per advance.
        const float step = (c.to - c.from) / static_cast<float>(c.steps);
        for (int32_t i = 1; i < c.steps; ++i)
        {
            ASSERT_NEAR(v.advance(), c.from + step * static_cast<float>(i), 2e-6f) << i;
            ASSERT_FALSE(v.settled()) << i;
        }
        // Within a rounding error of the target after `steps`, on it one advance later at most.
        EXPECT_NEAR(v.advance(), c.to, 2e-6f);
        // This extra advance lets a value that stopped a rounding error short land on the target,
        // and EXPECT_EQ then needs the exact value.
        v.advance();
        EXPECT_EQ(v.current, c.to);
        EXPECT_TRUE(v.settled());
    }
}

TEST(SmoothedValue, NewTargetRestartsTheGlideFromWhereItIs)
{
    SmoothedValue v;
    v.setSteps(4);
    v.snap(0.f);
    v.setTarget(1.f);
    v.advance();
    v.advance(); // at 0.5
    v.setTarget(0.f);
    // From 0.5 the glide toward 0 restarts over all 4 steps, so the step is 0.5 / 4 = 0.125 and
    // not the 0.25 of the first glide.
    EXPECT_FLOAT_EQ(v.step, 0.125f);
    v.setTarget(0.f); // unchanged: the step stays
    EXPECT_FLOAT_EQ(v.step, 0.125f);
    EXPECT_FLOAT_EQ(v.advance(), 0.375f);

    // Zero is raised to one step, so the next advance reaches the target 0 at once.
    v.setSteps(0); // no glide shorter than one advance
    EXPECT_EQ(v.steps, 1);
    EXPECT_EQ(v.advance(), 0.f);
}
