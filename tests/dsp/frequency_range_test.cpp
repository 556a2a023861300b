/*
 * Tests `FrequencyRange::modulate`, which shifts a frequency by amount times the range's width in
 * octaves and clamps the result to the range, and setRange, which sets the limits that give that
 * width.
 */
#include "dsp/frequency_range.h"

#include <gtest/gtest.h>

#include <cmath>

using Tolvek::Dsp::FrequencyRange;

TEST(FrequencyRange, ModulatesByOctavesInsideTheRange)
{
    const FrequencyRange range;
    // The default width matches log2(22050 / 20) = 10.1066 octaves.
    EXPECT_NEAR(range.octaves(), 10.1066f, 1e-4f);
    struct Case
    {
        const char* name;
        float hz;
        float amount;
        float expected;
        float tolerance;
    };
    // half_down: 1000 * 2^(-0.5 * 10.1066) = 1000 / 33.2 = 30.1 Hz. One octave up needs an amount
    // of 1 / 10.1066. Results past either end land on 20 or 22050.
    const Case cases[] = {
        {"full_up_clamps_to_max", 1000.f, 1.f, 22050.f, 0.f},
        {"half_down", 1000.f, -0.5f, 30.1f, 0.05f},
        {"none", 1000.f, 0.f, 1000.f, 0.f},
        {"amount_clamped", 1000.f, -3.f, 20.f, 0.f},
        {"one_octave", 1000.f, 1.f / 10.1066f, 2000.f, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(range.modulate(c.hz, c.amount), c.expected, c.tolerance);
    }
}

TEST(FrequencyRange, SetRangeSetsTheWidth)
{
    FrequencyRange range;
    // The upper limit is chosen so the width is exactly 32/3 octaves.
    range.setRange(20.f, 20.f * std::exp2(32.f / 3.f));
    EXPECT_NEAR(range.octaves(), 32.f / 3.f, 1e-5f);
    // -0.75 * 32/3 = -8 octaves, so 10000 Hz falls to 10000 / 256, about 39.06 Hz.
    EXPECT_NEAR(range.modulate(10000.f, -0.75f), 10000.f * std::exp2(-8.f), 1e-3f);
    // 100 Hz shifted down 8 octaves would be about 0.39 Hz, below the 20 Hz floor, so it clamps.
    EXPECT_FLOAT_EQ(range.modulate(100.f, -0.75f), 20.f) << "clamped to the range";
    range.setRange(0.01f, 30.f);
    // log2(30 / 0.01) = log2(3000), about 11.55 octaves.
    EXPECT_NEAR(range.octaves(), 11.55f, 0.01f);
    EXPECT_FLOAT_EQ(range.modulate(1.f, 1.f), 30.f);
}
