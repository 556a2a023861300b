/*
 * Tests the envelope processor through a module rig at 96 kHz in 64-sample runs, reading its
 * output pin once per run. Free times give a linear attack, then a decay and release that fall 96
 * dB over their set time. Synced mode turns note-list indices into note lengths at the host tempo,
 * latched at note-on. Further cases cover note-off mid-attack, instant stages, changes within a
 * note, random host automation, reset, and runs that allocate nothing.
 */
#include "components/modulation/envelope/processor.h"

#include "components/modulation/pin_lists.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine/module_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

using namespace Tolvek::Components::Modulation::Envelope;
namespace EnvelopePin = Tolvek::Components::Modulation::EnvelopePin;
using Tolvek::Dsp::Modulation::Adsr;
using Vantle::Test::ModuleRig;
using Vantle::Test::PinDouble;

namespace
{

constexpr float kFs = 96000.f;
constexpr int kRun = 64;
// One run is 64/96000 s, i.e. 1/1500 s, so run k starts k/1500 s after note-on.
constexpr double kRunSeconds = kRun / static_cast<double>(kFs);

// Note-list indices ("Instant", "1/64T", "1/64", ... "4").
constexpr float kInstant = 0.f;
constexpr float kSixtyFourthTriplet = 1.f; // 1/96 of a whole note
constexpr float kEighthTriplet = 9.f;      // 1/12
constexpr float kQuarter = 14.f;           // 1/4

struct EnvelopeRig : ModuleRig<Processor>
{
    explicit EnvelopeRig(int32_t id = Tolvek::Parameter::ComponentId::kAmpEnv)
        : ModuleRig(Tolvek::Parameter::EnvelopeParameters(), id, kFs)
    {
        // The output pin is connected as a source, so every run writes the level into it.
        connectSource(EnvelopePin::kOutput, &output);
    }

    void setTimes(float attack, float decay, float sustain, float release)
    {
        setPlain(kAttackParam, attack);
        setPlain(kDecayParam, decay);
        // Sustain is set as a normalized value, the three times as plain values.
        setNormalized(kSustainParam, sustain);
        setPlain(kReleaseParam, release);
    }

    // The level written by each of the next `runs` runs (each the level at the run's start).
    std::vector<float> levels(int runs)
    {
        std::vector<float> out;
        for (int i = 0; i < runs; ++i)
        {
            runSilent(kRun);
            out.push_back(output.value);
        }
        return out;
    }

    // Starts at -1, outside the envelope's range, so reading 0 before any note shows the processor
    // wrote it.
    PinDouble output{-1.f};
};

// Linear attack, then a decay and a release that fall 96 dB (10^-4.8) over their time.
double adsrTheory(double t, double attack, double decay, double sustain)
{
    if (t <= attack) return t / attack;
    if (t - attack <= decay)
        return 1.0 + (1.0 - std::pow(10.0, -4.8 * (t - attack) / decay)) * (sustain - 1.0);
    return sustain;
}

double releaseTheory(double t, double release, double from)
{
    // Past the release time the level is exactly 0, not a tail.
    return t <= release ? from * std::pow(10.0, -4.8 * t / release) : 0.0;
}

} // namespace

TEST(EnvelopeProcessor, FreeTimesShapeAttackDecaySustainAndRelease)
{
    EnvelopeRig rig;
    rig.setTimes(0.1f, 0.2f, 0.5f, 0.5f);
    EXPECT_EQ(rig.levels(3), std::vector<float>(3, 0.f)) << "idle before the first note";

    rig.noteOn();
    const std::vector<float> held = rig.levels(600); // 0.4 s
    for (std::size_t k = 0; k < held.size(); ++k)
        ASSERT_NEAR(held[k], adsrTheory(k * kRunSeconds, 0.1, 0.2, 0.5), 1e-4) << "run " << k;
    EXPECT_NEAR(held[75], 0.5, 1e-4) << "halfway up the attack at 0.05 s";
    EXPECT_NEAR(held[300], 0.50199, 1e-5) << "0.1 s into the decay";
    // Run 451 is 0.3007 s in, past the decay's 0.3 s end, and the level must be exactly the
    // sustain.
    EXPECT_EQ(held[451], 0.5f) << "settled 0.3 s after note-on";
    EXPECT_EQ(rig.processor->stages().stage(), Adsr::kSustain);

    rig.noteOff();
    const std::vector<float> released = rig.levels(800); // 0.53 s
    for (std::size_t k = 0; k < released.size(); ++k)
        ASSERT_NEAR(released[k], releaseTheory(k * kRunSeconds, 0.5, 0.5), 1e-5) << "run " << k;
    EXPECT_NEAR(released[375], 0.5 * std::pow(10.0, -2.4), 1e-6) << "0.25 s into the release";
    // After 800 runs, 0.533 s, the 0.5 s release has ended: exactly 0 and the stage idle.
    EXPECT_EQ(released.back(), 0.f);
    EXPECT_EQ(rig.processor->stages().stage(), Adsr::kIdle);
}

TEST(EnvelopeProcessor, NoteOffDuringAttackReleasesFromTheLevelReached)
{
    EnvelopeRig rig;
    rig.setTimes(0.1f, 0.2f, 0.5f, 0.2f);
    rig.noteOn();
    // With a 0.1 s attack, 74 runs give 74/1500/0.1 ≈ 0.493.
    const float reached = rig.levels(75).back(); // written at 74 runs, 0.0493 s
    EXPECT_NEAR(reached, 74 * kRunSeconds / 0.1, 1e-4);

    rig.noteOff();
    const std::vector<float> released = rig.levels(150);
    // The first released run still writes the level the attack reached; the fall starts from
    // there.
    EXPECT_FLOAT_EQ(released[0], reached);
    EXPECT_NEAR(released[75], releaseTheory(75 * kRunSeconds, 0.2, reached), 1e-6);

    // A new note restarts the attack from 0 whatever stage runs.
    rig.noteOn();
    EXPECT_EQ(rig.levels(1)[0], 0.f);
}

TEST(EnvelopeProcessor, SyncedTimesAreNoteLengthsAtTheHostTempo)
{
    struct Case
    {
        const char* name;
        std::optional<double> earlierBpm; // a tempo sent in an earlier block
        std::optional<double> bpm;        // the tempo of the note's blocks; none: not valid
        float attackNote;
        double expectedAttackSeconds;
    };
    // Tempos below 1 BPM count as 1, so the 1/96 note lasts 240/96 = 2.5 s. Without a valid tempo
    // the last one sent is kept, or 120 if none came. The eighth triplet at 150 is four beats of
    // 0.4 s over 12, about 0.133 s.
    const Case cases[] = {
        {"quarter_at_120", {}, 120.0, kQuarter, 0.5},
        {"quarter_at_60", {}, 60.0, kQuarter, 1.0},
        {"eighth_triplet_at_150", {}, 150.0, kEighthTriplet, 60.0 / 150.0 * 4.0 / 12.0},
        {"no_tempo_yet_means_120", {}, {}, kQuarter, 0.5},
        {"no_tempo_keeps_the_last", 60.0, {}, kQuarter, 1.0},
        {"below_one_bpm_counts_as_one", {}, 0.5, kSixtyFourthTriplet, 240.0 / 96.0},
        {"zero_bpm_counts_as_one", {}, 0.0, kSixtyFourthTriplet, 240.0 / 96.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnvelopeRig rig;
        rig.setNormalized(kSyncParam, 1.f);
        rig.setPlain(kAttackNoteParam, c.attackNote);
        if (c.earlierBpm)
        {
            rig.setTempo(*c.earlierBpm);
            rig.runSilent();
        }
        if (c.bpm)
            rig.setTempo(*c.bpm);
        else
            rig.setTempo(0.0, false);
        rig.noteOn();
        // Attack slope measured halfway up: level = t / attack.
        const int k = static_cast<int>(c.expectedAttackSeconds * 0.5 / kRunSeconds);
        // For a quarter at 120, k is 375 runs; the level read there gives attack = (k/1500) /
        // level.
        const float level = rig.levels(k + 1).back();
        EXPECT_NEAR(k * kRunSeconds / level, c.expectedAttackSeconds,
                    c.expectedAttackSeconds * 1e-3);
    }
}

TEST(EnvelopeProcessor, InstantNoteValuesSkipTheirStages)
{
    EnvelopeRig rig;
    rig.setTempo(120.0);
    rig.setNormalized(kSyncParam, 1.f);
    rig.setPlain(kAttackNoteParam, kInstant);
    rig.setPlain(kDecayNoteParam, kInstant);
    rig.setNormalized(kSustainParam, 0.5f);
    rig.noteOn();
    // With instant attack and decay, the first run writes 0 and the second already sits at the
    // sustain.
    EXPECT_EQ(rig.levels(2), (std::vector<float>{0.f, 0.5f}));
}

TEST(EnvelopeProcessor, SyncIsLatchedAtNoteOnWhileTimesApplyAtTheNextRun)
{
    EnvelopeRig rig;
    rig.setTempo(120.0);
    rig.setTimes(0.1f, 0.f, 1.f, 0.1f);
    rig.setPlain(kAttackNoteParam, kQuarter); // 0.5 s once synced
    rig.noteOn();
    rig.levels(15);

    rig.setNormalized(kSyncParam, 1.f);
    // Turning sync on mid-note leaves the running note free.
    EXPECT_NEAR(rig.levels(1)[0], 15 * kRunSeconds / 0.1, 1e-4) << "still free";

    rig.setPlain(kAttackParam, 0.2f);
    // The attack level follows elapsed time over the current attack time, so doubling the attack
    // drops it from 0.1 to 16/1500/0.2 ≈ 0.053.
    EXPECT_NEAR(rig.levels(1)[0], 16 * kRunSeconds / 0.2, 1e-4) << "new attack at once";

    rig.noteOn();
    EXPECT_TRUE(rig.processor->synced());
    // After the new note-on, 30 runs at the synced 0.5 s give 0.04.
    EXPECT_NEAR(rig.levels(31).back(), 30 * kRunSeconds / 0.5, 1e-4) << "synced from this note";
}

TEST(EnvelopeProcessor, RunsWithoutAllocating)
{
    EnvelopeRig rig;
    rig.setTempo(128.0);
    rig.setTimes(0.01f, 0.02f, 0.5f, 0.01f);
    Vantle::Test::AllocationCounter counter;
    for (int note = 0; note < 3; ++note)
    {
        rig.noteOn();
        for (int run = 0; run < 20; ++run)
            rig.runSilent();
        rig.noteOff();
        for (int run = 0; run < 20; ++run)
            rig.runSilent();
        // Sync is on for the second note only, so both modes run under the counter.
        rig.setNormalized(kSyncParam, note == 0 ? 1.f : 0.f);
    }
    EXPECT_EQ(counter.count(), 0u);
}

// Automation as a host sends it: any parameter of the envelope, sync flag included, and the
// tempo, moved at random runs while notes start, hold and release. The level written stays a
// finite value between 0 and 1.
namespace
{

void automateAtRandom(int32_t id, bool synced)
{
    // Seeding from id and mode keeps each of the six combinations repeatable.
    std::mt19937 random(static_cast<uint32_t>(id * 2 + synced));
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    EnvelopeRig rig(id);
    rig.setNormalized(kSyncParam, synced ? 1.f : 0.f);
    int changesByStage[5] = {};
    for (int note = 0; note < 60; ++note)
    {
        rig.noteOn();
        // Each note is held 1 to 600 runs, then gets 300 more runs to release.
        const int held = 1 + static_cast<int>(unit(random) * 600.f);
        for (int run = 0; run < held + 300; ++run)
        {
            if (run == held) rig.noteOff();
            if (unit(random) < 0.05f)
            {
                ++changesByStage[rig.processor->stages().stage()];
                // One of the first eight parameter indices at random, sync among them.
                const auto param = static_cast<uint32_t>(random() % 8);
                // Sync moves only now and then, so each note mostly keeps its mode.
                if (param != kSyncParam || unit(random) < 0.1f)
                    rig.setNormalized(param, unit(random));
            }
            // On about 1% of runs a new tempo between 20 and 300 BPM arrives.
            if (unit(random) < 0.01f) rig.setTempo(20.0 + 280.0 * unit(random));
            const float level = rig.levels(1)[0];
            ASSERT_TRUE(level >= 0.f && level <= 1.f)
                << "note " << note << " run " << run << " level " << level;
        }
    }
    // More than 20 changes in each stage from attack to release shows the random schedule really
    // reached every stage.
    for (int stage = Adsr::kAttack; stage <= Adsr::kRelease; ++stage)
        EXPECT_GT(changesByStage[stage], 20) << "stage " << stage << " saw too few changes";
}

} // namespace

TEST(EnvelopeProcessor, AutomationAtAnyMomentOfAnyStageKeepsTheLevelInRange)
{
    namespace Id = Tolvek::Parameter::ComponentId;
    for (const int32_t id : {Id::kAmpEnv, Id::kFilterEnv, Id::kModEnv})
        for (const bool synced : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "envelope " << id << (synced ? " synced" : " free"));
            automateAtRandom(id, synced);
        }
}

// A reset in the middle of any stage leaves the envelope idle at 0, and the next note then
// runs exactly as on a new envelope, whatever times, sync and tempo the old note had.
TEST(EnvelopeProcessor, ResetLeavesANewEnvelope)
{
    EnvelopeRig used;
    used.setTimes(0.2f, 0.05f, 0.3f, 0.1f);
    used.setNormalized(kSyncParam, 1.f);
    used.setTempo(37.0);
    used.noteOn();
    used.levels(40);
    used.setTimes(0.001f, 0.3f, 0.9f, 0.02f);
    used.levels(3);

    // The reset comes mid-note, after times changed within it, with sync on at an odd tempo.
    used.processor->reset();
    EXPECT_EQ(used.processor->stages().stage(), Adsr::kIdle);
    EXPECT_FALSE(used.processor->synced());
    EXPECT_EQ(used.levels(1).front(), 0.f);

    EnvelopeRig fresh;
    for (EnvelopeRig* rig : {&used, &fresh})
    {
        rig->setNormalized(kSyncParam, 0.f);
        rig->setTimes(0.01f, 0.02f, 0.5f, 0.03f);
        // Both rigs get the same invalid tempo; sync is off, so tempo plays no part.
        rig->setTempo(120.0, false);
        rig->noteOn();
    }
    // Exact equality over 60 runs: nothing of the old note survives the reset.
    EXPECT_EQ(used.levels(60), fresh.levels(60));
}
