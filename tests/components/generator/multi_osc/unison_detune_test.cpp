/*
 * Checks that the unison detune turns a semitone amount, clamped to 0 to 1, into eight frequency
 * ratios around a center frequency. It also checks that setting a value reports whether anything
 * changed. Each test builds its own instance, so no state passes between them.
 */
#include "components/generator/multi_osc/unison_detune.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using Tolvek::Components::Generator::MultiOsc::UnisonDetune;

TEST(UnisonDetune, LadderPlacesPairsAtQuartersOfTheSpread)
{
    struct Case
    {
        const char* name;
        float semitones;
        double spreadCents; // what the ladder spans after clamping
    };
    const Case cases[] = {
        {"none", 0.f, 0.0},
        {"half_semitone", 0.5f, 50.0},
        {"one_semitone", 1.f, 100.0},
        {"beyond_one_semitone_clamps", 1.5f, 100.0},
        {"negative_clamps", -0.3f, 0.0},
    };
    // Pair k sits k/4 of the spread from the center, first side alternating: up, down,
    // down, up, up, down, down, up.
    constexpr std::array<double, 8> kQuarterSteps{1, -1, -2, 2, 3, -3, -4, 4};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UnisonDetune detune;
        detune.setValue(c.semitones);
        const float center = 0.01f;
        const std::array<float, 8> ladder = detune.ladder(center);
        for (std::size_t i = 0; i < ladder.size(); ++i)
        {
            // Turns each ratio back into cents. At half_semitone the spread is 50 cents, so voice
            // 2 (step -2) should sit 25 cents below the center.
            const double cents = 1200.0 * std::log2(ladder[i] / static_cast<double>(center));
            EXPECT_NEAR(cents, kQuarterSteps[i] * c.spreadCents / 4.0, 1e-3) << "voice " << i;
        }
    }
}

TEST(UnisonDetune, RecomputesOnlyOnChange)
{
    UnisonDetune detune;
    // The default already holds 0, so setting 0 reports no change.
    EXPECT_FALSE(detune.setValue(0.f));
    EXPECT_TRUE(detune.setValue(1.f));
    EXPECT_FALSE(detune.setValue(2.f)) << "clamps to the value it already holds";
    // The inverse must undo the ratio exactly, so their product is 1.
    EXPECT_FLOAT_EQ(detune.ratio() * detune.inverse(), 1.f);
}
