/*
 * Drives one LFO processor through a module rig at 96 kHz in 64-sample runs. It checks free and
 * tempo-synced rates, project-synced phase, retriggering on note-on, sample-and-hold draws, reset,
 * and running without allocation. Each test builds a fresh rig, sets plain parameter values,
 * connects any speed pins, and then reads the output pin after each run. Rates are measured by
 * counting wraps of a rising ramp, and phases are read by mapping the ramp's -1..1 output to 0..1.
 */
#include "components/modulation/lfo/processor.h"

#include "components/modulation/lfo/held_random.h"
#include "components/modulation/pin_lists.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine/module_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using namespace Tolvek::Components::Modulation::Lfo;
namespace LfoPin = Tolvek::Components::Modulation::LfoPin;
using Vantle::Test::ModuleRig;
using Vantle::Test::PinDouble;

namespace
{

constexpr float kFs = 96000.f;
constexpr int kRun = 64;
// One run lasts 64 / 96000 s, about 0.667 ms. The expected rates and phases below are built from
// this value.
constexpr double kRunSeconds = kRun / static_cast<double>(kFs);

// Indices of the reversed note list ("4" ... "1/64T").
constexpr float kFourWholes = 0.f;
constexpr float kWhole = 2.f;
constexpr float kQuarter = 7.f;
constexpr float kEighthTriplet = 12.f;

// The shipped table offers Sync Off/On only; this one lets Sync reach project sync (2) too.
const Tolvek::Parameter::ParameterTable& projectSyncTable()
{
    // The table is built once, on first use, by copying the LFO table and replacing the Sync spec
    // with one of 3 steps. That lets a plain value of 2 be set.
    static const Tolvek::Parameter::ParameterTable table = []
    {
        Tolvek::Parameter::ParameterTable t = Tolvek::Parameter::LfoParameters();
        t.erase(kSyncParam);
        t.emplace(kSyncParam,
                  Tolvek::Parameter::ParameterSpec(0.f, &Tolvek::Parameter::lfoSyncModeConverter(),
                                                   "Sync", "Syn", "", 3));
        return t;
    }();
    return table;
}

struct LfoRig : ModuleRig<Processor>
{
    explicit LfoRig(
        const Tolvek::Parameter::ParameterTable& table = Tolvek::Parameter::LfoParameters())
        : ModuleRig(table, Tolvek::Parameter::ComponentId::kLfo1, kFs)
    {
        connectSource(LfoPin::kOutput, &output);
    }

    float next()
    {
        // Advances one 64-sample run and returns whatever the processor last wrote to the output
        // pin.
        runSilent(kRun);
        return output.value;
    }

    // Cycles per second of the rising ramp over `runs` runs: whole wraps plus the phase
    // travelled since the first run.
    double measureHz(int runs)
    {
        // The ramp rises from -1 to 1 once per cycle, so (v + 1) / 2 is the phase itself, and a
        // drop between two readings marks a wrap.
        setPlain(kWaveParam, static_cast<float>(kRamp));
        const double first = (next() + 1.0) / 2.0;
        double previous = first;
        int wraps = 0;
        for (int i = 1; i < runs; ++i)
        {
            const double p = (next() + 1.0) / 2.0;
            wraps += p < previous ? 1 : 0;
            previous = p;
        }
        // There are runs - 1 intervals between the first and last reading. For example, a first
        // phase of 0.2, four wraps and a last phase of 0.1 count as 3.9 cycles over that time.
        return (wraps + previous - first) / ((runs - 1) * kRunSeconds);
    }

    // Starts at -5, a value no wave in these tests produces, so reading -5 back means the
    // processor never wrote the pin.
    PinDouble output{-5.f};
};

} // namespace

TEST(LfoProcessor, FreeRateInHertzMovedByTheRatePin)
{
    struct Case
    {
        const char* name;
        float rateHz;
        std::optional<float> pin; // none: unconnected
        double expectedHz;
    };
    // The expectations treat the speed pin as spanning log2(3000) ≈ 11.55 octaves, so a pin value
    // p scales the rate by 2^(p × octaves).
    const double octaves = std::log2(30.0 / 0.01);
    // At pin +1, a 1 Hz rate would be scaled by 3000, so the last case expects the 30 Hz ceiling
    // rather than that product.
    const Case cases[] = {
        {"one_hz_wraps_every_96000_samples", 1.f, {}, 1.0},
        {"pin_zero_is_neutral", 7.f, 0.f, 7.0},
        {"pin_up_a_tenth", 10.f, 0.1f, 10.0 * std::exp2(0.1 * octaves)},
        {"pin_down_a_fifth", 5.f, -0.2f, 5.0 * std::exp2(-0.2 * octaves)},
        {"pin_plus_one_clamps_to_30_hz", 1.f, 1.f, 30.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LfoRig rig;
        PinDouble ratePin(c.pin.value_or(0.f));
        if (c.pin) rig.connectTarget(LfoPin::kSpeed, &ratePin);
        rig.setPlain(kRateParam, c.rateHz);
        // 7500 runs last 5 s at this run length. The tolerance is relative, one part in ten
        // thousand of the expected rate.
        EXPECT_NEAR(rig.measureHz(7500), c.expectedHz, c.expectedHz * 1e-4); // 5 s
    }
}

TEST(LfoProcessor, TempoSyncedRateIsANoteLength)
{
    struct Case
    {
        const char* name;
        float note;
        float notePin;
        std::optional<double> bpm;
        double expectedHz;
    };
    // At 120 BPM a quarter lasts 0.5 s (2 Hz) and four wholes last 8 s (1/8 Hz). An eighth triplet
    // at 90 BPM lasts a third of a 2/3 s beat, giving 4.5 Hz. A note pin of 0.34 moves four wholes
    // seven entries along to a quarter, hence 2 Hz.
    const Case cases[] = {
        {"quarter_at_120_is_half_a_second", kQuarter, 0.f, 120.0, 2.0},
        {"default_four_wholes_at_120", kFourWholes, 0.f, 120.0, 1.0 / 8.0},
        {"eighth_triplet_at_90", kEighthTriplet, 0.f, 90.0, 4.5},
        {"whole_at_100", kWhole, 0.f, 100.0, 100.0 / 60.0 / 4.0},
        {"note_pin_steps_seven_lengths_shorter", kFourWholes, 0.34f, 120.0, 2.0},
        {"no_tempo_means_120", kQuarter, 0.f, {}, 2.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LfoRig rig;
        PinDouble notePin(c.notePin);
        rig.connectTarget(LfoPin::kSecondSpeed, &notePin);
        // A plain Sync value of 1 makes the speed come from the note length and the tempo.
        rig.setPlain(kSyncParam, 1.f);
        rig.setPlain(kRateNoteParam, c.note);
        if (c.bpm) rig.setTempo(*c.bpm);
        EXPECT_NEAR(rig.measureHz(7500), c.expectedHz, c.expectedHz * 1e-4);
    }
}

TEST(LfoProcessor, ProjectSyncReadsThePhaseOffTheHostPosition)
{
    struct Case
    {
        const char* name;
        float note;
        double ppq;
        double expectedPhase;
    };
    // One cycle per note length of musical time: phase = (ppq mod length) / length.
    const Case cases[] = {
        {"quarter_mid_beat", kQuarter, 5.5, 0.5},
        {"quarter_next_beat", kQuarter, 6.2, 0.2},
        {"whole_in_second_beat", kWhole, 5.5, 0.375},
        {"four_wholes", kFourWholes, 13.0, 13.0 / 16.0},
        {"eighth_triplet", kEighthTriplet, 1.25, 0.75},
    };
    // Worked cases: a whole is 4 quarters, so ppq 5.5 mod 4 = 1.5 gives phase 0.375. Four wholes
    // are 16 quarters, giving 13/16. An eighth triplet is 1/3 quarter, and 1.25 mod 1/3 = 0.25
    // gives 0.75.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LfoRig rig(projectSyncTable());
        // A plain value of 2 is only in range for the widened table, which is why this rig is
        // built from it.
        rig.setPlain(kSyncParam, 2.f);
        rig.setPlain(kRateNoteParam, c.note);
        rig.setPlain(kWaveParam, static_cast<float>(kRamp));
        rig.setTempo(120.0);
        rig.setProjectTime(c.ppq);
        EXPECT_NEAR((rig.next() + 1.0) / 2.0, c.expectedPhase, 1e-5);

        // The false flag marks the host position as not valid. The phase must then stay where the
        // last valid position put it, even across another run.
        rig.setProjectTime(0.0, false);
        EXPECT_NEAR((rig.next() + 1.0) / 2.0, c.expectedPhase, 1e-5)
            << "without a musical position the phase stays";
    }
}

TEST(LfoProcessor, TriggeredNoteOnStartsTheWaveAtThePhaseParameter)
{
    struct Case
    {
        const char* name;
        Wave wave;
        float phase;
        float expected;
    };
    // The tolerance of 1e-5 is far below the 0.002 cycle that a 64-sample run at 3 Hz covers, so
    // the value read must be the wave at the Phase setting itself. For example, the sine reads 0.5
    // at 1/12 of a cycle because sin(2π/12) = 0.5. The ramp rises from -1 and the saw falls from
    // 1.
    const Case cases[] = {
        {"sine_at_0", kSine, 0.f, 0.f},
        {"square_at_0", kSquare, 0.f, -1.f},
        {"ramp_at_0", kRamp, 0.f, -1.f},
        {"saw_at_0", kSaw, 0.f, 1.f},
        {"triangle_at_0", kTriangle, 0.f, 0.f},
        {"sine_at_quarter", kSine, 0.25f, 1.f},
        {"sine_at_twelfth", kSine, 1.f / 12.f, 0.5f},
        {"triangle_peak_at_quarter", kTriangle, 0.25f, 1.f},
        {"triangle_falls_through_half", kTriangle, 0.5f, 0.f},
        {"triangle_trough_at_three_quarters", kTriangle, 0.75f, -1.f},
        {"triangle_rises_at_seven_eighths", kTriangle, 0.875f, -0.5f},
        {"square_high_from_half", kSquare, 0.5f, 1.f},
        {"ramp_at_three_quarters", kRamp, 0.75f, 0.5f},
        {"saw_at_three_quarters", kSaw, 0.75f, -0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LfoRig rig;
        rig.setPlain(kRateParam, 3.f);
        rig.setPlain(kWaveParam, static_cast<float>(c.wave));
        rig.setPlain(kPhaseParam, c.phase);
        rig.setPlain(kTriggerParam, 1.f);
        // 37 runs move the free-running phase away from the Phase setting, so a match after
        // note-on can only come from the retrigger.
        for (int i = 0; i < 37; ++i)
            rig.next(); // the LFO has been running before the note
        rig.noteOn();
        EXPECT_NEAR(rig.next(), c.expected, 1e-5);
    }
}

TEST(LfoProcessor, WithoutTriggerTheLfoRunsOnThroughNoteOn)
{
    LfoRig rig;
    rig.setPlain(kRateParam, 3.f);
    for (int i = 0; i < 37; ++i)
        rig.next();
    const float before = rig.processor->phase();
    rig.noteOn();
    rig.next();
    // Without trigger, the run after note-on advances the phase as any run does: 3 Hz × 64/96000 s
    // = 0.002 cycle, with no wrap after 37 × 0.002 = 0.074.
    EXPECT_NEAR(rig.processor->phase(), before + 3.0 * kRunSeconds, 1e-5);
}

TEST(LfoProcessor, PhaseKeepsTimeAcrossRunsTheVoiceSkipped)
{
    LfoRig rig;
    rig.setPlain(kRateParam, 1.f);
    rig.next();
    // Moving the position without calling the processor stands for runs the voice skipped. The
    // phase must still count those samples, so at 1 Hz it sits at 24064/96000 ≈ 0.2507.
    rig.data.position += 24000; // a quarter of a second without a call
    rig.next();
    EXPECT_NEAR(rig.processor->phase(), (kRun + 24000) / 96000.0, 1e-5);
}

TEST(LfoProcessor, SampleAndHoldDrawsAtEachWrapAndHoldsForTheCycle)
{
    LfoRig rig;
    rig.setPlain(kRateParam, 30.f); // 50 runs a cycle
    rig.setPlain(kWaveParam, static_cast<float>(kSampleAndHold));
    // Replays the shared generator from its current state. Each wrap must take exactly the next
    // step, so no other draw may happen during the loop.
    int32_t seed = HeldRandom::current();
    float expected = 0.f; // nothing drawn before the first wrap
    float previousPhase = 0.f;
    int wraps = 0;
    // 260 runs cover 260 × 64 / 3200 = 5.2 cycles, so exactly 5 wraps are expected at the end.
    for (int i = 0; i < 260; ++i)
    {
        const float value = rig.next();
        const float phase = rig.processor->phase();
        if (phase < previousPhase)
        {
            ++wraps;
            seed = HeldRandom::step(seed);
            // A new draw equal to the held value would hide a wrap, so each draw is also required
            // to differ from the one before.
            ASSERT_NE(HeldRandom::toValue(seed), expected) << "a new value at run " << i;
            expected = HeldRandom::toValue(seed);
        }
        previousPhase = phase;
        ASSERT_EQ(value, expected) << "run " << i;
        ASSERT_GE(value, -1.f);
        ASSERT_LE(value, 1.f);
    }
    EXPECT_EQ(wraps, 5);
}

TEST(LfoProcessor, RunsWithoutAllocating)
{
    // The widened table lets the loop below reach all three sync modes, so the first run of each
    // mode falls inside the count.
    LfoRig rig(projectSyncTable());
    PinDouble ratePin(0.2f);
    rig.connectTarget(LfoPin::kSpeed, &ratePin);
    rig.setPlain(kTriggerParam, 1.f);
    rig.setPlain(kWaveParam, static_cast<float>(kSampleAndHold));
    rig.setTempo(133.0);
    // Counting starts after setup, so only note-ons, runs, parameter changes and position changes
    // are measured.
    Vantle::Test::AllocationCounter counter;
    for (float sync : {0.f, 1.f, 2.f})
    {
        rig.setPlain(kSyncParam, sync);
        rig.noteOn();
        for (int i = 0; i < 100; ++i)
        {
            rig.setProjectTime(0.01 * i);
            rig.next();
        }
    }
    EXPECT_EQ(counter.count(), 0u);
}

// A reset leaves the LFO as a new one: a triggered note then draws the same wave, run for
// run, as on an LFO just made, whatever rate, sync and phase the old one ran at.
TEST(LfoProcessor, ResetLeavesANewLfo)
{
    LfoRig used;
    used.setPlain(kSyncParam, 1.f);
    used.setTempo(200.0);
    used.setPlain(kWaveParam, static_cast<float>(kTriangle));
    for (int i = 0; i < 37; ++i)
        used.next();

    // After reset, phase, held value and phase rate all read zero before any run.
    used.processor->reset();
    EXPECT_EQ(used.processor->phase(), 0.f);
    EXPECT_EQ(used.processor->heldValue(), 0.f);
    EXPECT_EQ(used.processor->phaseState().rate(), 0.f) << "standing still until a run";

    LfoRig fresh;
    std::vector<float> got, expected;
    // Both rigs get the same settings in the same order and then run 50 times. Exact float
    // equality means no state from the synced 200 BPM triangle survives the reset.
    for (LfoRig* rig : {&used, &fresh})
    {
        rig->setPlain(kSyncParam, 0.f);
        rig->setPlain(kRateParam, 3.f);
        rig->setPlain(kWaveParam, static_cast<float>(kSine));
        rig->setPlain(kTriggerParam, 1.f);
        rig->setPlain(kPhaseParam, 0.25f);
        rig->noteOn();
        auto& out = rig == &used ? got : expected;
        for (int i = 0; i < 50; ++i)
            out.push_back(rig->next());
    }
    EXPECT_EQ(got, expected);
}
