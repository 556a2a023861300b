/*
 * Checks a ramp where advance(t) moves from 0 toward the target by t over the ramp length of the
 * span, stops at the target, and jumps there on reset or at zero length.
 */
#include "dsp/linear_ramp.h"

#include <gtest/gtest.h>

using Tolvek::Dsp::LinearRamp;

TEST(LinearRamp, MovesLinearlyAndHoldsAtTheTarget)
{
    LinearRamp ramp(0.5f);
    ramp.setTarget(1.f);
    EXPECT_FLOAT_EQ(ramp.advance(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(ramp.advance(0.5f), 1.f);
    EXPECT_FLOAT_EQ(ramp.advance(10.f), 1.f);
}

TEST(LinearRamp, RetargetStartsFromWhereItStands)
{
    LinearRamp ramp(1.f);
    ramp.setTarget(1.f);
    ramp.advance(0.5f);
    ramp.setTarget(0.f);
    // From 0.5 toward 0 over length 1, half the length covers half of 0.5, giving 0.25.
    EXPECT_FLOAT_EQ(ramp.advance(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ramp.advance(0.5f), 0.f);
}

TEST(LinearRamp, ResetJumpsAndZeroLengthJumps)
{
    LinearRamp ramp(1.f);
    ramp.setTarget(0.8f);
    ramp.reset();
    EXPECT_FLOAT_EQ(ramp.current(), 0.8f);
    EXPECT_FLOAT_EQ(ramp.advance(0.1f), 0.8f);

    LinearRamp instant(0.f);
    instant.setTarget(-0.5f);
    EXPECT_FLOAT_EQ(instant.advance(0.f), -0.5f);
}
