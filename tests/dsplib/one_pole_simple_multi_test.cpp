/*
 * Tests tessel::OnePoleSimpleMulti, a four-lane smoother whose pole a and input gain b add to 1.
 * It covers the coefficients set by the constructor and by setTime, the settling time, exact
 * tracking once settled, independence of the lanes, and times or rates that fall back to no
 * smoothing.
 */
#include "dsplib/tessel/src/filter/one_pole_simple_multi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using tessel::OnePoleSimpleMulti;

AudioFrame frameOf(float v)
{
    return AudioFrame{{v, v, v, v}};
}

TEST(OnePoleSimpleMulti, ConstructedCoefficientDrivesBothTerms)
{
    const OnePoleSimpleMulti off(0.f);
    EXPECT_EQ(off.a, 0.f);
    EXPECT_EQ(off.b, 1.f);
    for (float z : off.z)
        EXPECT_EQ(z, 0.f);

    const OnePoleSimpleMulti slow(0.9f);
    // b is 1 - a, so a = 0.9 gives b = 0.1.
    EXPECT_FLOAT_EQ(slow.b, 0.1f);
}

TEST(OnePoleSimpleMulti, FiveMillisecondsAt48kGivesKnownPole)
{
    OnePoleSimpleMulti s(0.f);
    // 5 ms at 48 kHz is 240 samples, and a = exp(-5/240) = 0.97938, consistent with settling to
    // e^-5 in the set time.
    s.setTime(0.005f, 48000.f);
    EXPECT_NEAR(s.a, 0.97938f, 1e-5f);
    EXPECT_FLOAT_EQ(s.a + s.b, 1.f);
}

// The settling time is the time to within e^-5 of a step, rising or falling.
TEST(OnePoleSimpleMulti, SettlesToEMinusFiveInTheSetTime)
{
    struct Case
    {
        const char* name;
        float seconds, sampleRate, from, to;
    };
    const Case cases[] = {
        {"10ms_48k_rise", 0.01f, 48000.f, 0.f, 1.f},
        {"10ms_48k_fall", 0.01f, 48000.f, 1.f, 0.f},
        {"50ms_44k_rise", 0.05f, 44100.f, 0.f, 1.f},
        {"2ms_96k_fall", 0.002f, 96000.f, 1.f, 0.f},
    };
    const float threshold = std::exp(-5.f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OnePoleSimpleMulti s(0.f);
        s.setTime(c.seconds, c.sampleRate);
        // splat presets every lane's state to the starting value, so the step begins at from
        // rather than at 0.
        tessel::splat(s.z, c.from);
        int settled = -1;
        // Counts samples until the output is within e^-5 of the target; 10 ms at 48 kHz should
        // settle in about 480 samples, give or take 1.5.
        for (int n = 1; n < 1000000 && settled < 0; ++n)
        {
            AudioFrame f = frameOf(c.to);
            s.process(f);
            if (std::fabs(f.lanes[0] - c.to) <= threshold) settled = n;
        }
        EXPECT_NEAR(settled, c.seconds * c.sampleRate, 1.5);
    }
}

TEST(OnePoleSimpleMulti, SettledLaneKeepsTheInputExactly)
{
    OnePoleSimpleMulti s(0.99f);
    tessel::splat(s.z, 1.f);
    // The input is one ulp above the stored 1: the output must equal the input bit for bit, and z
    // must stay at 1.
    AudioFrame f = frameOf(1.0000001f);
    s.process(f);
    EXPECT_EQ(f.lanes[0], 1.0000001f);
    EXPECT_EQ(s.z[0], 1.f);
}

TEST(OnePoleSimpleMulti, LanesAreIndependent)
{
    OnePoleSimpleMulti s(0.5f);
    // With a = 0.5 and a zero state, each lane gives half its own input: 1 gives 0.5, -1 gives
    // -0.5, 4 gives 2, and the 0 lane stays 0.
    AudioFrame f{{1.f, 0.f, -1.f, 4.f}};
    s.process(f);
    EXPECT_FLOAT_EQ(f.lanes[0], 0.5f);
    EXPECT_EQ(f.lanes[1], 0.f);
    EXPECT_FLOAT_EQ(f.lanes[2], -0.5f);
    EXPECT_FLOAT_EQ(f.lanes[3], 2.f);
}

// A zero, negative or NaN time (or rate) must not yield a pole at or above 1,
// which would freeze or blow up the gains: it means "no smoothing".
TEST(OnePoleSimpleMulti, NonPositiveTimeMeansNoSmoothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last pair has a zero sample rate rather than a bad time.
    const float times[][2] = {{0.f, 48000.f}, {-0.01f, 48000.f}, {nan, 48000.f}, {0.01f, 0.f}};
    for (const auto& t : times)
    {
        OnePoleSimpleMulti s(0.5f);
        s.setTime(t[0], t[1]);
        // A pole of 0 makes the output equal the input on the first sample.
        EXPECT_EQ(s.a, 0.f);
        AudioFrame f = frameOf(0.75f);
        s.process(f);
        EXPECT_EQ(f.lanes[0], 0.75f);
    }
}

} // namespace
