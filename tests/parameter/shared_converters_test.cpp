/*
 * Checks every process-wide converter instance. For each it tests the plain values at normalized
 * 0, 0.5 and 1 and the step count. It also checks that every accessor returns one distinct object
 * on every thread, samples a few texts, and confirms the numeric operations allocate nothing.
 * allConfigurations gathers the accessors with their expected values into a table that several
 * tests loop over, so a shared converter added there is covered by each of them.
 */
#include "parameter/shared_converters.h"

#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

// One row of the table holds a name for SCOPED_TRACE, the shared instance, its expected plain
// values at normalized 0, 0.5 and 1, and its step count. The step count is 0 for continuous
// converters and the entry count minus one for lists.
struct Config
{
    const char* name;
    const IConverter* converter;
    float atZero, atHalf, atOne;
    int32_t steps;
};

// Plain values at normalized 0, 0.5 and 1 of every shared configuration.
std::vector<Config> allConfigurations()
{
    // The centre values show the shape of each mapping. Cutoff's 664.0784 is sqrt(20 * 22050),
    // lo_cut's 141.42 is sqrt(20 * 1000) and hi_cut's 4695.74 is sqrt(1000 * 22050), so those
    // three are geometric. Delay_time's 750.5 is the mean of 1 and 1500, so it is linear. Contour
    // runs downward from 4 to 0.001.
    return {
        {"detune", &detuneConverter(), -100.f, 0.f, 100.f, 0},
        {"pitch", &pitchConverter(), -48.f, 0.f, 48.f, 0},
        {"polyphony", &polyphonyConverter(), 1.f, 9.f, 16.f, 0},
        {"pitch_bend_range", &pitchBendRangeConverter(), 1.f, 33.f, 64.f, 0},
        {"step_length", &stepLengthConverter(), 2.f, 17.f, 32.f, 0},
        {"percent", &percentConverter(), 0.f, 50.f, 100.f, 0},
        {"bipolar_percent", &bipolarPercentConverter(), -100.f, 0.f, 100.f, 0},
        {"osc_sync", &oscSyncConverter(), 0.f, 24.f, 48.f, 0},
        {"pulse_width", &pulseWidthConverter(), 50.f, 74.5f, 99.f, 0},
        {"delay_time", &delayTimeConverter(), 1.f, 750.5f, 1500.f, 0},
        {"tuning", &tuningConverter(), -120.f, 0.f, 120.f, 0},
        {"density", &densityConverter(), 1.f, 5.f, 9.f, 0},
        {"glide_time", &glideTimeConverter(), 0.001f, 0.5005f, 1.f, 0},
        {"cutoff", &cutoffConverter(), 20.f, 664.0784f, 22050.f, 0},
        {"lo_cut", &loCutConverter(), 20.f, 141.42134f, 1000.f, 0},
        {"hi_cut", &hiCutConverter(), 1000.f, 4695.7427f, 22050.f, 0},
        {"spread", &spreadConverter(), 0.f, 25.f, 200.f, 0},
        {"lfo_rate", &lfoRateConverter(), 0.01f, 1.f, 30.f, 0},
        {"envelope_time", &envelopeTimeConverter(), 0.f, 1.f, 32.f, 0},
        {"contour", &contourConverter(), 4.f, 0.25f, 0.001f, 0},
        {"volume_db", &volumeDbConverter(), -96.f, -6.0206f, 0.f, 0},
        {"ratio", &ratioConverter(), -100.f, 0.f, 100.f, 0},
        {"noise_color", &noiseColorConverter(), -100.f, 0.f, 100.f, 0},
        {"off_on", &offOnConverter(), 0.f, 1.f, 1.f, 1},
        {"mono_stereo", &monoStereoConverter(), 0.f, 1.f, 1.f, 1},
        {"lfo_sync_mode", &lfoSyncModeConverter(), 0.f, 1.f, 2.f, 2},
        {"osc_wave", &oscWaveConverter(), 0.f, 2.f, 3.f, 3},
        {"lfo_wave", &lfoWaveConverter(), 0.f, 3.f, 5.f, 5},
        {"fade_value", &fadeValueConverter(), 0.f, 4.f, 8.f, 8},
        {"mod_source", &modSourceConverter(), 0.f, 7.f, 13.f, 13},
        {"filter_type", &filterTypeConverter(), 0.f, 7.f, 14.f, 14},
        {"note_value", &noteValueConverter(), 0.f, 10.f, 20.f, 20},
        {"reversed_note_value", &reversedNoteValueConverter(), 0.f, 10.f, 20.f, 20},
        {"instant_note_value", &instantNoteValueConverter(), 0.f, 11.f, 21.f, 21},
        {"step_speed", &stepSpeedConverter(), 0.f, 12.f, 23.f, 23},
        {"mod_target", &modTargetConverter(), 0.f, 16.f, 32.f, 32},
    };
}

TEST(SharedConverters, MapNormalizedEndsAndCentre)
{
    for (const Config& c : allConfigurations())
    {
        SCOPED_TRACE(c.name);
        // The tolerance is relative, 1e-4 of the expected value, with a floor of 1e-4 absolute.
        // Cutoff's 22050 may be off by about 2.2, while values near zero get 1e-4.
        const auto tolerance = [](float expected)
        { return 1e-4f * std::max(1.f, std::abs(expected)); };
        EXPECT_NEAR(c.converter->toPlain(0.f), c.atZero, tolerance(c.atZero));
        EXPECT_NEAR(c.converter->toPlain(0.5f), c.atHalf, tolerance(c.atHalf));
        EXPECT_NEAR(c.converter->toPlain(1.f), c.atOne, tolerance(c.atOne));
        EXPECT_EQ(c.converter->stepCount(), c.steps);
    }
}

// One instance per configuration for the whole process: a converter made per thread or per
// call would leave the audio thread's values and the host's texts on different objects.
TEST(SharedConverters, EveryThreadReachesTheSameInstances)
{
    const auto addresses = []
    {
        std::vector<const IConverter*> found;
        for (const Config& c : allConfigurations())
            found.push_back(c.converter);
        return found;
    };
    std::vector<const IConverter*> elsewhere;
    // A second thread fills elsewhere, and join() returns before here is gathered and compared, so
    // both vectors are complete.
    std::thread([&] { elsewhere = addresses(); }).join();
    const std::vector<const IConverter*> here = addresses();
    EXPECT_EQ(here, elsewhere);
    // Distinct addresses show that no two accessors return the same object.
    EXPECT_EQ(std::set<const IConverter*>(here.begin(), here.end()).size(), here.size())
        << "two configurations on one instance";
}

TEST(SharedConverters, ListCentreRoundsAwayFromZero)
{
    // A two-entry list has one step, so normalized 0.5 becomes plain 0.5. That rounds away from
    // zero to 1, which is On.
    EXPECT_EQ(offOnConverter().toString(offOnConverter().toPlain(0.5f)), "On");
    const auto& note = instantNoteValueConverter();
    // 22 entries give 21 steps. 0.5 * 21 = 10.5 rounds up to 11, the entry after Instant, which is
    // 1/8.
    EXPECT_EQ(note.toPlain(0.5f), 11.f);
    EXPECT_EQ(note.toString(note.toPlain(0.5f)), "1/8");
    EXPECT_EQ(note.toString(note.toPlain(0.f)), "Instant");
}

TEST(SharedConverters, ReversedNoteValuesRunFromLongestToShortest)
{
    // The reversed converter shows the last entry of the note list at plain 0 and the first at
    // plain 20.
    EXPECT_EQ(reversedNoteValueConverter().toString(0.f), "4");
    EXPECT_EQ(reversedNoteValueConverter().toString(20.f), "1/64T");
    EXPECT_EQ(noteValueConverter().toString(0.f), "1/64T");
    EXPECT_EQ(noteValueConverter().toString(20.f), "4");
    EXPECT_EQ(noteValueConverter().toString(10.f), "1/8");
}

// The processors and the note expressions read these directly; their texts
// must show the decimals the host displays.
TEST(SharedConverters, DirectlyUsedInstancesShowTheirDecimals)
{
    // toPlain(0.5) gives about 664.078, which prints with one decimal as 664.1.
    EXPECT_EQ(cutoffConverter().toString(cutoffConverter().toPlain(0.5f)), "664.1");
    EXPECT_EQ(oscSyncConverter().toString(24.f), "24.0");
    // At the bottom of the range the text is -oo rather than -96.0.
    EXPECT_EQ(volumeDbConverter().toString(-96.f), "-oo");
    EXPECT_EQ(percentConverter().toString(50.f), "50.0");
    EXPECT_EQ(tuningConverter().toString(-120.f), "-120.0");
}

// Audio-thread operations of every shared converter allocate nothing.
TEST(SharedConverters, NumericOperationsDoNotAllocate)
{
    const std::vector<Config> configs = allConfigurations();
    // Every result is summed into sink and checked as finite, so none of the calls goes unused.
    float sink = 0.f;
    // The table is built before the counter, so its own vector allocation falls outside what is
    // counted.
    AllocationCounter counter;
    for (const Config& c : configs)
    {
        // Nine points, 0, 0.125 and so on up to 1. Each is exact in binary, so the loop reaches
        // 1.0 exactly.
        for (float n = 0.f; n <= 1.f; n += 0.125f)
        {
            const float plain = c.converter->toPlain(n);
            sink += c.converter->toNormalized(plain);
            // The modulation amount 0.3 - n runs from 0.3 down to -0.7, covering both positive and
            // negative offsets.
            sink += c.converter->addModulation(plain, 0.3f - n);
        }
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(std::isfinite(sink));
}

} // namespace
} // namespace Vantle::Test
