/*
 * Checks `LehmerRandom`'s multiplicative recurrence, state *= 16807 with uint32_t wrap-around. It
 * checks that jump(n) equals n single steps, that fill writes the signed fraction of each step and
 * leaves the seed advanced, and how states convert to floats.
 */
#include "dsp/generator/lehmer_random.h"

#include <gtest/gtest.h>

#include <cstdint>

using Tolvek::Dsp::Generator::LehmerRandom;

TEST(LehmerRandom, JumpIsThatManyStepsOfTheRecurrence)
{
    for (uint32_t n : {0u, 1u, 2u, 63u, 64u, 1000u})
    {
        uint32_t stepped = 8987324u;
        for (uint32_t i = 0; i < n; ++i)
            stepped *= 16807u;
        // Multiplying the seed by jump(n) must equal n multiplications by 16807 mod 2^32. For n =
        // 0 the factor must be 1.
        EXPECT_EQ(8987324u * LehmerRandom::jump(n), stepped) << n;
    }
}

TEST(LehmerRandom, FillDrawsTheValuesOfSingleSteps)
{
    for (uint32_t n : {0u, 1u, 3u, 4u, 7u, 64u})
    {
        uint32_t stepped = 8987324u;
        uint32_t filled = 8987324u;
        float out[64];
        LehmerRandom::fill(filled, out, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            stepped *= 16807u;
            // Each state is read as a signed 32-bit integer and divided by 2^31, giving values in
            // [-1, 1).
            const float white = static_cast<float>(static_cast<int32_t>(stepped)) / 2147483648.f;
            ASSERT_EQ(out[i], white) << "n " << n << " value " << i;
        }
        // fill takes the seed by reference and must leave it at the state after the last step, so
        // that consecutive fills continue the sequence.
        EXPECT_EQ(filled, stepped) << "n " << n;
    }
}

TEST(LehmerRandom, SeedsReadAsSignedFractions)
{
    // 0xFFFFFFFF is -1 mod 2^32, so one step gives -16807 wrapped to uint32_t.
    EXPECT_EQ(LehmerRandom::step(0xFFFFFFFFu), static_cast<uint32_t>(-16807));
    EXPECT_EQ(LehmerRandom::toSigned(0x80000000u), -1.f);
    EXPECT_EQ(LehmerRandom::toSigned(0x40000000u), 0.5f);
    EXPECT_EQ(LehmerRandom::toSigned(0u), 0.f);
}
