/*
 * Checks how the unison gain turns a voice density into one normalisation factor and per-group
 * gains. Group 0 is the center voice and groups 1 to 4 are symmetric pairs. A fractional density
 * crossfades the next group in, and every density is lifted to the level that nine voices would
 * have.
 */
#include "components/generator/multi_osc/unison_gain.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using Tolvek::Components::Generator::MultiOsc::UnisonGain;

namespace
{

double fromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

// Level of nine voices: what every density is normalised to.
constexpr double kNineVoicesDb = -12.57;

} // namespace

TEST(UnisonGain, WholeDensitiesSoundThatManyVoicesAtEqualShares)
{
    // d voices at 1/d each, the center one only at odd d; the sum of d unrelated voices is
    // -10 log10(2 d) dB, lifted to the level of nine.
    for (int d = 1; d <= 9; ++d)
    {
        SCOPED_TRACE(d);
        UnisonGain gain;
        gain.setValue(static_cast<float>(d));
        // Worked numbers: at d = 1 this is fromDb(-12.57 + 3.01), about 0.3327, the center gain
        // checked by the last test; at d = 9 it is about 0.9988.
        const double normalisation = fromDb(kNineVoicesDb + 10.0 * std::log10(2.0 * d));
        EXPECT_NEAR(gain.normalisation(), normalisation, 2e-3 * normalisation);
        const double share = normalisation / d;
        // Even densities use pairs only, so the center is silent: d = 4 gives pairs 1 and 2 a
        // quarter of the normalisation each and groups 0, 3 and 4 nothing.
        EXPECT_NEAR(gain.gain(0), d % 2 == 1 ? share : 0.0, 2e-3 * share);
        for (int pair = 1; pair <= 4; ++pair)
            EXPECT_NEAR(gain.gain(static_cast<std::size_t>(pair)), pair <= d / 2 ? share : 0.0,
                        2e-3 * share)
                << "pair " << pair;
    }
}

TEST(UnisonGain, ClampsAndCrossfades)
{
    struct Case
    {
        const char* name;
        float density;
        float storedDensity;
        double loudnessDb; // loudness table entry at the stored density
        std::array<double, 5> shares;
    };
    // At 1.5 the center keeps half and pair 1 fades in at a quarter per voice. Densities outside 1
    // to 9 are stored clamped to the nearest end.
    const Case cases[] = {
        {"below_range", 0.2f, 1.f, -3.01, {1.0, 0, 0, 0, 0}},
        {"one_and_a_half", 1.5f, 1.5f, -7.27, {0.5, 0.25, 0, 0, 0}},
        {"above_range", 12.f, 9.f, -12.56, {1 / 9.0, 1 / 9.0, 1 / 9.0, 1 / 9.0, 1 / 9.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UnisonGain gain;
        gain.setValue(c.density);
        EXPECT_FLOAT_EQ(gain.value(), c.storedDensity);
        // Normalisation is the nine-voice level minus the loudness at the stored density, e.g.
        // -12.57 + 7.27 dB at 1.5, about 0.543.
        const double normalisation = fromDb(kNineVoicesDb - c.loudnessDb);
        EXPECT_NEAR(gain.normalisation(), normalisation, 1e-4 * normalisation);
        for (std::size_t k = 0; k < UnisonGain::kGroupCount; ++k)
            EXPECT_NEAR(gain.gain(k), c.shares[k] * normalisation, 1e-5) << "group " << k;
    }
}

TEST(UnisonGain, DensityOneCenterGainAndNineVoiceNormalisation)
{
    UnisonGain gain;
    EXPECT_NEAR(gain.gain(0), 0.3327, 1e-4);
    EXPECT_FALSE(gain.setValue(1.f)) << "an unchanged density recomputes nothing";
    EXPECT_TRUE(gain.setValue(9.f));
    EXPECT_NEAR(gain.normalisation(), 0.9988, 1e-4);
    EXPECT_FALSE(gain.setValue(std::nanf(""))) << "NaN is ignored";
    EXPECT_FLOAT_EQ(gain.value(), 9.f);
}
