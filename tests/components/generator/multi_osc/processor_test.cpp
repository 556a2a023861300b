/*
 * Tests the multi-oscillator processor (a center voice plus unison voices) through a module rig
 * that sets parameters, connects modulation pins, sends note-ons and renders stereo output. Each
 * test builds a fresh rig, sets plain or normalized parameter values and pins before calling
 * noteOn, then renders. It then either measures the output, by zero-crossing pitch or by tone
 * amplitude at a chosen frequency, or reads processor state such as phase, syncPhase, table,
 * fineTables and unisonGain. The cases cover pitch and detune, level, unison detune, gain and pan,
 * hard sync, trigger phase handling, silent states, wave and table selection, pin modulation,
 * bit-identical wide and baseline kernels, allocation-free running and reset.
 */
#include "components/generator/multi_osc/processor.h"

#include "components/modulation/pin_lists.h"
#include "dsp/cpu_features.h"
#include "dsp/generator/wavetable/factory.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine/module_rig.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using namespace Tolvek;
using MultiOscProcessor = Components::Generator::MultiOsc::Processor;
namespace Param = Components::Generator::MultiOsc::Param;
namespace Pin = Components::Modulation::OscillatorPin;
using Vantle::Test::PinDouble;
using Vantle::Test::StereoSignal;

namespace
{

constexpr float kVoiceRate = 96000.f;
constexpr double kKey64Hz = 329.6276; // 440 Hz five semitones down
constexpr int16_t kKey64 = 64;

// Wave list entries.
constexpr float kSaw = 0.f;
// Plain values index the Wave list; WaveSelectsItsShapeAtTheNextNote maps them to factory shapes
// saw 0, square 3, sine 2, triangle 4.
constexpr float kSquare = 1.f;
constexpr float kSine = 2.f;
constexpr float kTriangle = 3.f;

// Converts decibels to an amplitude factor, e.g. -6.02 dB gives about 0.5.
double fromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

// Gain of the center voice at density 1, per channel: 0.3327 * 2 * 0.7071.
const double kDensityOneGain = 0.3327 * 2.0 * 0.70710677;

// An Osc1 module as the engine graph builds it, driven like one voice of the voice master.
struct OscRig : Vantle::Test::ModuleRig<MultiOscProcessor>
{
    // In the cases below the voice rate is twice the host rate, so a 44.1 kHz host runs the voice
    // at 88.2 kHz.
    explicit OscRig(float voiceRate = kVoiceRate)
        : ModuleRig(Parameter::MultiOscParameters(), Parameter::ComponentId::kOsc1, voiceRate)
    {
    }

    // Returns a copy, with index 0 the center voice and 1 onward the unison voices, so tests can
    // compare snapshots taken before and after with ==.
    std::array<float, MultiOscProcessor::kVoiceCount> phases() const
    {
        std::array<float, MultiOscProcessor::kVoiceCount> p{};
        for (std::size_t v = 0; v < p.size(); ++v)
            p[v] = processor->phase(v);
        return p;
    }
};

// Estimates frequency at kVoiceRate only, so it suits signals rendered at the default rig rate; 0
// means the estimate hit expectedHz exactly.
double centsOff(std::span<const float> x, double expectedHz)
{
    return Vantle::Test::centsBetween(Vantle::Test::estimateHzZeroCrossings(x, kVoiceRate),
                                      expectedHz);
}

// Measures the component at hz assuming kVoiceRate; the tests compare it directly with the
// per-voice channel gains they compute.
double tone(std::span<const float> x, double hz)
{
    return Vantle::Test::toneAmplitude(x, hz, kVoiceRate);
}

// Circular distance between two phases in cycles.
double phaseDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    // Wrapping counts as near: a = 0.95 and b = 0.05 give d = 0.9 and a result of 0.1.
    return std::min(d, 1.0 - d);
}

} // namespace

TEST(MultiOscProcessor, PlaysTheKeyPitchAtEveryVoiceRate)
{
    struct Case
    {
        const char* name;
        float voiceRate;
        float pitchSt;
        float detuneCt;
        std::optional<float> pitchPin; // key track: (key - 64) / 64
        double expectHz;
        bool fineTables;
    };
    // Worked pins: 12/64 is key 76, twelve semitones up, so 2x; -24/64 is key 40, and with Pitch
    // +7 the total is -17 semitones; Detune 100 cents equals one semitone.
    const Case cases[] = {
        {"key64", kVoiceRate, 0.f, 0.f, std::nullopt, kKey64Hz, false},
        {"pitch_plus_12", kVoiceRate, 12.f, 0.f, std::nullopt, 2.0 * kKey64Hz, false},
        {"key76_through_pitch_pin", kVoiceRate, 0.f, 0.f, 12.f / 64.f, 2.0 * kKey64Hz, false},
        {"key40_and_pitch_plus_7", kVoiceRate, 7.f, 0.f, -24.f / 64.f,
         kKey64Hz * std::exp2(-17.0 / 12.0), false},
        {"detune_plus_100_cents", kVoiceRate, 0.f, 100.f, std::nullopt,
         kKey64Hz * std::exp2(1.0 / 12.0), false},
        {"host_44k1", 88200.f, 0.f, 0.f, std::nullopt, kKey64Hz, false},
        {"host_88k2", 176400.f, 0.f, 0.f, std::nullopt, kKey64Hz, true},
        {"host_96k_pitch_plus_12", 192000.f, 12.f, 0.f, std::nullopt, 2.0 * kKey64Hz, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh rig per case, so no phase or table state carries between rates.
        OscRig rig(c.voiceRate);
        rig.setPlain(Param::kWave, kSine);
        rig.setPlain(Param::kPitch, c.pitchSt);
        rig.setPlain(Param::kDetune, c.detuneCt);
        // Created even when unconnected so its lifetime covers the render; it is connected only
        // when the case sets a pin value.
        PinDouble pitch(c.pitchPin.value_or(0.f));
        if (c.pitchPin) rig.connectTarget(Pin::kPitch, &pitch);
        rig.noteOn(kKey64);
        // Half a second of voice samples, whatever the rate.
        const StereoSignal out = rig.render(static_cast<std::size_t>(c.voiceRate / 2));
        // Only the two highest voice rates (176.4 and 192 kHz) are expected to use fine tables.
        EXPECT_EQ(rig.processor->fineTables, c.fineTables);
        EXPECT_NEAR(Vantle::Test::centsBetween(
                        Vantle::Test::estimateHzZeroCrossings(out.left, c.voiceRate), c.expectHz),
                    0.0, 0.1);
        // At the default density only the center voice sounds, so both channels must match sample
        // for sample.
        EXPECT_EQ(out.left, out.right) << "the center voice is never panned";
    }
}

TEST(MultiOscProcessor, DensityOneLevelFollowsVolumeAndLevelPin)
{
    struct Case
    {
        const char* name;
        float volumePercent;
        std::optional<float> levelPin;
        double expect;
    };
    const Case cases[] = {
        {"full", 100.f, std::nullopt, kDensityOneGain},
        {"volume_half", 50.f, std::nullopt, 0.5 * kDensityOneGain},
        {"level_pin_quarter", 100.f, 0.25f, 0.25 * kDensityOneGain},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OscRig rig;
        rig.setPlain(Param::kWave, kSine);
        rig.setPlain(Param::kVolume, c.volumePercent);
        // Falls back to 1 when unconnected, though the pin is then not attached at all.
        PinDouble level(c.levelPin.value_or(1.f));
        if (c.levelPin) rig.connectTarget(Pin::kLevel, &level);
        rig.noteOn(kKey64);
        const StereoSignal out = rig.render(48000);
        // Tolerance is 0.2% of the expected level, so volume and level pin must scale the output
        // linearly.
        EXPECT_NEAR(tone(out.left, kKey64Hz), c.expect, 2e-3 * c.expect);
        EXPECT_NEAR(tone(out.right, kKey64Hz), c.expect, 2e-3 * c.expect);
    }
}

TEST(MultiOscProcessor, UnisonVoicesSitOnTheirDetuneStepsWithTheirGainsAndPan)
{
    struct Case
    {
        const char* name;
        float density;
        float widthPercent;
        float spreadCents;
        double loudnessDb;           // level of the unnormalised sum at this density
        std::array<double, 5> share; // center, pairs 1..4
    };
    // At density 9 all nine voices share the level equally.
    const double n9 = 1.0 / 9.0;
    const Case cases[] = {
        {"density1", 1.f, 0.f, 100.f, -3.01, {1, 0, 0, 0, 0}},
        {"density1.5_crossfade", 1.5f, 0.f, 100.f, -7.27, {0.5, 0.25, 0, 0, 0}},
        {"density2_width0", 2.f, 0.f, 100.f, -6.02, {0, 0.5, 0, 0, 0}},
        {"density2_width100", 2.f, 100.f, 100.f, -6.02, {0, 0.5, 0, 0, 0}},
        {"density9_width0", 9.f, 0.f, 100.f, -12.56, {n9, n9, n9, n9, n9}},
        {"density9_width50", 9.f, 50.f, 100.f, -12.56, {n9, n9, n9, n9, n9}},
        {"density9_width100", 9.f, 100.f, 100.f, -12.56, {n9, n9, n9, n9, n9}},
        {"spread150_detunes_as_100", 9.f, 100.f, 150.f, -12.56, {n9, n9, n9, n9, n9}},
    };
    // Detune of unison voice i in quarters of the spread (at most one semitone).
    constexpr std::array<double, 8> kQuarterSteps{1, -1, -2, 2, 3, -3, -4, 4};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OscRig rig;
        rig.setPlain(Param::kWave, kSine);
        rig.setPlain(Param::kDensity, c.density);
        rig.setPlain(Param::kWidth, c.widthPercent);
        rig.setPlain(Param::kSpread, c.spreadCents);
        rig.noteOn(kKey64);
        const StereoSignal out = rig.render(96000);

        // Every density is lifted to the level of nine voices (-12.57 dB).
        const double normalisation = fromDb(-12.57 - c.loudnessDb);
        // Width maps 0..100% to an angle from pi/4 to pi/2. At width 0, a = b = 0.7071, so each
        // unison voice sits equally in both channels. At width 100, a = 0 and b = 1, so
        // even-indexed unison voices go fully right and odd ones fully left.
        const double angle = (c.widthPercent / 100.0 + 1.0) * std::numbers::pi / 4.0;
        const double a = std::cos(angle);
        const double b = std::sin(angle);
        // Spread clamps at 100 cents, which is why the 150-cent case expects the same steps; a
        // quarter of 100 is 25 cents.
        const double quarterCents = std::min(c.spreadCents, 100.f) / 4.0;
        for (std::size_t v = 0; v < MultiOscProcessor::kVoiceCount; ++v)
        {
            SCOPED_TRACE(testing::Message() << "voice " << v);
            double hz = kKey64Hz;
            double left = 0.0;
            double right = 0.0;
            if (v == 0)
            {
                // The center voice is never panned, so it gets the fixed 0.7071 share in both
                // channels.
                left = right = c.share[0] * normalisation * 2.0 * 0.70710677;
            }
            else
            {
                // Unison voice i is processor voice v = i + 1.
                const std::size_t i = v - 1;
                // E.g. i = 7 at spread 100: +4 quarters of 25 cents is +100 cents, one semitone
                // up.
                hz *= std::exp2(kQuarterSteps[i] * quarterCents / 1200.0);
                // Voices i and i + 1 (i even) form pair i / 2 + 1 and share its gain; the example
                // normalisation at density 2 is fromDb(-6.55), about 0.47.
                const double gain = c.share[1 + i / 2] * normalisation * 2.0;
                left = gain * (i % 2 == 0 ? a : b);
                right = gain * (i % 2 == 0 ? b : a);
            }
            // The absolute floor of 2e-3 lets voices expected to be silent pass with a near-zero
            // reading.
            EXPECT_NEAR(tone(out.left, hz), left, std::max(0.01 * left, 2e-3));
            EXPECT_NEAR(tone(out.right, hz), right, std::max(0.01 * right, 2e-3));
        }
    }
}

TEST(MultiOscProcessor, HardSyncRestartsAtEveryCycleOfTheBasePitch)
{
    struct Case
    {
        const char* name;
        float syncMode;
        float syncSt;
        bool restarts;
    };
    const Case cases[] = {
        {"sync12_on", 1.f, 12.f, true},
        {"sync12_off", 0.f, 12.f, false},
        {"sync7_on", 1.f, 7.f, true},
        {"sync7_off", 0.f, 7.f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OscRig rig;
        rig.setPlain(Param::kWave, kSine);
        // Trigger on starts every phase at zero, so from the first sample the audible phase can
        // match ratio * sync exactly.
        rig.setPlain(Param::kTrigger, 1.f);
        rig.setPlain(Param::kSyncMode, c.syncMode);
        rig.setPlain(Param::kSync, c.syncSt);
        rig.noteOn(kKey64);

        // Restarted at each sync wrap, the audible phase stays ratio * sync phase (mod 1);
        // running free it drifts away from that after the first sync cycle.
        const double ratio = std::exp2(c.syncSt / 12.0);
        double worst = 0.0;
        StereoSignal out;
        // 750 runs of 64 samples is half a second, with the phase checked after every run.
        for (int run = 0; run < 750; ++run)
        {
            const StereoSignal part = rig.render(64);
            out.left.insert(out.left.end(), part.left.begin(), part.left.end());
            const double sync = rig.processor->syncPhase(0);
            // E.g. sync 7 gives a ratio of about 1.498; a sync phase of 0.9 then expects 1.348,
            // i.e. 0.348 after taking the fraction.
            const double expected = ratio * sync - std::floor(ratio * sync);
            worst = std::max(worst, phaseDistance(rig.processor->phase(0), expected));
        }
        // With sync 12 the ratio is exactly 2, so a free-running phase stays at 2 * sync mod 1
        // too; only the free sync 7 case is required to drift.
        if (c.restarts)
        {
            EXPECT_LT(worst, 1e-3);
        }
        else if (c.syncSt == 7.f)
        {
            EXPECT_GT(worst, 0.1);
        }

        // Sync 12 plays one octave up either way; sync 7 with restarts repeats at the base
        // pitch, so the base appears in the spectrum, while running free it is a pure fifth.
        if (c.syncSt == 12.f)
        {
            EXPECT_NEAR(centsOff(out.left, 2.0 * kKey64Hz), 0.0, 0.1);
        }
        const double base = tone(out.left, kKey64Hz);
        if (c.syncSt == 7.f && c.restarts)
        {
            EXPECT_GT(base, 0.05);
        }
        else
        {
            // Every case other than synced 7 must show essentially nothing at the base pitch.
            EXPECT_LT(base, 1e-3);
        }
    }
}

TEST(MultiOscProcessor, TriggerOnStartsEveryVoiceAtPhaseZero)
{
    OscRig rig;
    // Density 9 and active sync make every unison voice and every sync phase subject to the reset.
    rig.setPlain(Param::kTrigger, 1.f);
    rig.setPlain(Param::kDensity, 9.f);
    rig.setPlain(Param::kSyncMode, 1.f);
    rig.setPlain(Param::kSync, 5.f);
    rig.noteOn(kKey64);
    rig.render(1000);
    // The second note-on comes after 1000 samples have moved all phases away from zero, and it
    // uses a different key.
    rig.noteOn(kKey64 + 3);
    for (std::size_t v = 0; v < MultiOscProcessor::kVoiceCount; ++v)
    {
        EXPECT_EQ(rig.processor->phase(v), 0.f) << "voice " << v;
        EXPECT_EQ(rig.processor->syncPhase(v), 0.f) << "voice " << v;
    }
    // Every shape starts at 0 at phase 0, so the note starts from silence.
    const StereoSignal out = rig.render(1);
    // Exact zero because every shape is 0 at phase 0.
    EXPECT_EQ(out.left[0], 0.f);
    EXPECT_EQ(out.right[0], 0.f);
}

TEST(MultiOscProcessor, TriggerOffDealsStartPhasesOnceThenRunsFree)
{
    std::array<float, 9> starts{0.178f,  0.1139f, 0.0744f, 0.775f, 0.6764f,
                                0.2796f, 0.82f,   0.9064f, 0.3393f};
    // Sorted so the check compares sets; which voice receives which start is not pinned down.
    std::sort(starts.begin(), starts.end());
    // Takes the phases by value so sorting leaves the caller's snapshot intact.
    const auto expectStartSet = [&](std::array<float, 9> phases)
    {
        std::sort(phases.begin(), phases.end());
        for (std::size_t v = 0; v < phases.size(); ++v)
            EXPECT_NEAR(phases[v], starts[v], 1e-6);
    };

    OscRig rig;
    rig.setPlain(Param::kDensity, 9.f);
    // A fresh oscillator deals the nine start phases out, one per voice; each unison voice's
    // sync phase takes the start of the voice before it, the center's sync phase keeps 0.
    expectStartSet(rig.phases());
    // Unison voice i (processor voice i + 1) has the phase of processor voice i as its sync phase,
    // so the first unison voice copies the center's phase.
    for (std::size_t i = 0; i < MultiOscProcessor::kUnisonCount; ++i)
        EXPECT_EQ(rig.processor->syncPhase(1 + i), rig.processor->phase(i)) << "unison voice " << i;
    EXPECT_EQ(rig.processor->syncPhase(0), 0.f);

    // A note with Trigger on moves every phase to zero; turning Trigger off afterwards must deal
    // the start set again at the next note.
    rig.setPlain(Param::kTrigger, 1.f);
    rig.noteOn(kKey64);
    rig.render(500);
    rig.setPlain(Param::kTrigger, 0.f);
    rig.noteOn(kKey64);
    const auto dealt = rig.phases();
    expectStartSet(dealt);

    // From then on a note-on leaves the phases where the last note left them.
    rig.render(777);
    const auto running = rig.phases();
    EXPECT_NE(running, dealt) << "the voices ran";
    // A note-on with a different key must not move any phase.
    rig.noteOn(kKey64 + 7);
    EXPECT_EQ(rig.phases(), running);
}

TEST(MultiOscProcessor, SilentStatesAddNothingAndHoldThePhases)
{
    struct Case
    {
        const char* name;
        float activeNormalized;
        float volumePercent;
        float levelPin;
    };
    const Case cases[] = {
        {"active_off", 0.f, 100.f, 1.f},
        {"volume_zero", 1.f, 0.f, 1.f},
        {"level_pin_zero", 1.f, 100.f, 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OscRig rig;
        rig.setPlain(Param::kDensity, 9.f);
        rig.setPlain(Param::kSyncMode, 1.f);
        // Active is set through its normalized value; 0 turns the module off.
        rig.component->parameters[Param::kActive]->setNormalized(c.activeNormalized);
        rig.setPlain(Param::kVolume, c.volumePercent);
        PinDouble level(c.levelPin);
        rig.connectTarget(Pin::kLevel, &level);
        rig.noteOn(kKey64);
        const auto before = rig.phases();
        // Prefilling with 0.25 shows whether the runs wrote anything: any addition would change
        // the value.
        rig.fill(0.25f);
        for (int run = 0; run < 10; ++run)
            rig.run(OscRig::kMaxRun);
        // The phases are held in silent states rather than advanced.
        EXPECT_EQ(rig.phases(), before);
        for (int32_t ch = 0; ch < 2; ++ch)
            EXPECT_TRUE(std::all_of(rig.channel(ch), rig.channel(ch) + OscRig::kMaxRun,
                                    [](float x) { return x == 0.25f; }))
                << "channel " << ch;
    }
}

TEST(MultiOscProcessor, SilentVoicesRunOnSoDensityFadesThemInMidCycle)
{
    // At density 1 the unison voices are silent but keep their detuned phases moving, free
    // or hard-synced, exactly as if they sounded. One sample's step is 3e-3 or more; the
    // fixed-point increments drift from the ideal by 6e-8 per sample at most.
    constexpr std::array<double, 8> kQuarterSteps{1, -1, -2, 2, 3, -3, -4, 4};
    for (const float syncMode : {0.f, 1.f})
    {
        SCOPED_TRACE(syncMode);
        OscRig rig;
        rig.setPlain(Param::kTrigger, 1.f);
        rig.setPlain(Param::kSpread, 100.f);
        rig.setPlain(Param::kSyncMode, syncMode);
        rig.setPlain(Param::kSync, 5.f);
        rig.noteOn(kKey64);
        // 2577 samples in total, so the count is not a whole number of 64-sample runs.
        constexpr std::size_t kSamples = 64 * 40 + 17;
        rig.render(kSamples);
        const double ratio = std::exp2(5.0 / 12.0);
        for (std::size_t i = 0; i < MultiOscProcessor::kUnisonCount; ++i)
        {
            SCOPED_TRACE(testing::Message() << "unison voice " << i);
            // Spread 100 gives 25-cent quarters; the sync oscillator runs at the voice's detuned
            // pitch.
            const double syncHz = kKey64Hz * std::exp2(kQuarterSteps[i] * 25.0 / 1200.0);
            // E.g. i = 0: about 334.42 Hz times 2577 / 96000 gives about 8.98 cycles, a sync phase
            // of about 0.98.
            const double syncCycles = kSamples * syncHz / kVoiceRate;
            const double sync = syncCycles - std::floor(syncCycles);
            // Free: ratio * sync cycles since the note; synced: restarted at each sync wrap.
            const double audible = syncMode == 0.f ? ratio * syncCycles : ratio * sync;
            EXPECT_NEAR(phaseDistance(rig.processor->phase(1 + i), audible - std::floor(audible)),
                        0.0, 1e-3);
            if (syncMode != 0.f)
            {
                EXPECT_NEAR(phaseDistance(rig.processor->syncPhase(1 + i), sync), 0.0, 5e-4);
            }
        }
    }
}

TEST(MultiOscProcessor, WaveSelectsItsShapeAtTheNextNote)
{
    using Dsp::Generator::Wavetable::Factory;
    struct Case
    {
        const char* name;
        float wave;
        int32_t shape;
    };
    // The falling saw; the rising one (shape 1) is never used.
    const Case cases[] = {
        {"saw", kSaw, 0}, {"square", kSquare, 3}, {"sine", kSine, 2}, {"triangle", kTriangle, 4}};
    OscRig rig;
    // The same table set the processor picks at this voice rate, since tables are acquired at half
    // the voice rate.
    const auto tables = Factory<float>::instance().acquire(kVoiceRate / 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        rig.setPlain(Param::kWave, c.wave);
        rig.noteOn(kKey64);
        // Compares pointers, so the processor must hold the factory's own shape rather than a
        // copy.
        EXPECT_EQ(rig.processor->table, tables->shape(c.shape));
    }
    // The last note chose the triangle (shape 4), and it must stay after a Wave change plus a
    // render.
    rig.setPlain(Param::kWave, kSaw);
    rig.render(64);
    EXPECT_EQ(rig.processor->table, tables->shape(4)) << "a Wave change waits for the next note";
}

TEST(MultiOscProcessor, RateChangeTakesTheShapeFromTheNewTables)
{
    using Dsp::Generator::Wavetable::Factory;
    OscRig rig;
    rig.setPlain(Param::kWave, kSine);
    rig.noteOn(kKey64);
    // A rate change mid-note reacquires the tables at half the new rate and keeps the note's sine
    // shape.
    rig.processor->setSampleRate(176400.f);
    EXPECT_EQ(rig.processor->table, Factory<float>::instance().acquire(88200.f)->shape(2));
    EXPECT_TRUE(rig.processor->fineTables);

    // An unlisted rate after a fine one gets 4096-entry tables; the read follows the tables
    // it has, not the rate it had before.
    constexpr float kOddRate = 100000.f;
    rig.processor->setSampleRate(kOddRate);
    ASSERT_NE(rig.processor->table, nullptr);
    EXPECT_EQ(rig.processor->table->size(), 4096);
    EXPECT_FALSE(rig.processor->fineTables);
    // Half a second at 100 kHz; the pitch check passes a rate of kOddRate because centsOff assumes
    // kVoiceRate.
    const StereoSignal out = rig.render(50000);
    EXPECT_NEAR(Vantle::Test::centsBetween(
                    Vantle::Test::estimateHzZeroCrossings(out.left, kOddRate), kKey64Hz),
                0.0, 0.1);
}

TEST(MultiOscProcessor, ModulationPinsMoveTheirTargets)
{
    {
        SCOPED_TRACE("density pin, smoothed by 0.99 per run");
        OscRig rig;
        // 0.125 times the eight steps between 1 and 9 adds one voice, for a target density of 2.
        PinDouble density(0.125f); // one voice more over the 1..9 range
        rig.connectTarget(Pin::kDensity, &density);
        rig.noteOn(kKey64);
        rig.render(64);
        // One run moves the smoother one hundredth of the way from 1 toward 2, giving 1.01.
        EXPECT_FLOAT_EQ(rig.processor->unisonGain().value(), 0.99f * 1.f + 0.01f * 2.f);
        // After 1500 more runs the remaining gap is 0.99^1500, about 3e-7 of the step.
        rig.render(64 * 1500);
        EXPECT_NEAR(rig.processor->unisonGain().value(), 2.f, 1e-3f);
    }
    {
        SCOPED_TRACE("pitch pin moves every unison voice mid-note");
        OscRig rig;
        rig.setPlain(Param::kWave, kSine);
        rig.setPlain(Param::kDensity, 9.f);
        rig.setPlain(Param::kSpread, 100.f);
        PinDouble pitch(0.f);
        rig.connectTarget(Pin::kPitch, &pitch);
        rig.noteOn(kKey64);
        rig.render(640);
        // Set after 640 samples, so the retune happens mid-note rather than at note-on.
        pitch.value = 12.f / 64.f;
        const StereoSignal out = rig.render(96000);
        // The outer pair one semitone around the new center, an octave up.
        const double gain = 2.0 * rig.processor->unisonGain().gain(4) * 0.70710677;
        for (const double cents : {-100.0, 100.0})
            EXPECT_NEAR(tone(out.left, 2.0 * kKey64Hz * std::exp2(cents / 1200.0)), gain,
                        0.01 * gain)
                << cents << " cents";
    }
    {
        SCOPED_TRACE("sync pin, a quarter of 48 semitones");
        OscRig rig;
        rig.setPlain(Param::kWave, kSine);
        // A quarter of 48 semitones is 12, so the synced output sounds an octave up.
        PinDouble sync(0.25f);
        rig.connectTarget(Pin::kSync, &sync);
        rig.noteOn(kKey64);
        EXPECT_NEAR(centsOff(rig.render(48000).left, 2.0 * kKey64Hz), 0.0, 0.1);
    }
    {
        SCOPED_TRACE("spread and width pins, spread past one semitone clamps");
        OscRig rig;
        rig.setPlain(Param::kWave, kSine);
        rig.setPlain(Param::kDensity, 9.f);
        // Pins at 1 push spread past one semitone, where it clamps to 100 cents, and width to
        // full.
        PinDouble spread(1.f);
        PinDouble width(1.f);
        rig.connectTarget(Pin::kSpread, &spread);
        rig.connectTarget(Pin::kWidth, &width);
        rig.noteOn(kKey64);
        const StereoSignal out = rig.render(96000);
        // Voice 8 (odd unison voice 7) sits 100 cents up, fully in channel 0 at width 1.
        const double hz = kKey64Hz * std::exp2(100.0 / 1200.0);
        const double gain = 2.0 * rig.processor->unisonGain().gain(4);
        EXPECT_NEAR(tone(out.left, hz), gain, 0.01 * gain);
        EXPECT_LT(tone(out.right, hz), 2e-3);
    }
}

TEST(MultiOscProcessor, WideAndBaselineKernelsGiveTheSameSamples)
{
    // Nine detuned voices, free-running and hard-synced, at both table sizes, in runs whose
    // lengths are not all multiples of eight.
    struct Case
    {
        const char* name;
        float voiceRate;
        float syncMode;
    };
    const Case cases[] = {
        {"free_4096", 96000.f, 0.f},
        {"synced_4096", 96000.f, 1.f},
        {"free_8192", 176400.f, 0.f},
        {"synced_8192", 176400.f, 1.f},
    };
    const auto play = [](const Case& c, bool wide)
    {
        // False forces the baseline kernel; the same setup with true takes the wide path.
        Tolvek::Dsp::allowAvx2(wide);
        OscRig rig(c.voiceRate);
        rig.setPlain(Param::kTrigger, 1.f);
        rig.setPlain(Param::kDensity, 9.f);
        rig.setPlain(Param::kSpread, 40.f);
        rig.setNormalized(Param::kWidth, 0.8f);
        rig.setPlain(Param::kSyncMode, c.syncMode);
        rig.setPlain(Param::kSync, 7.f);
        rig.noteOn(kKey64);
        StereoSignal out;
        for (int run = 0; run < 200; ++run)
        {
            // Every third run is 61 samples, so run lengths are not all multiples of eight.
            const StereoSignal part = rig.render(run % 3 == 0 ? 61 : 64);
            out.left.insert(out.left.end(), part.left.begin(), part.left.end());
            out.right.insert(out.right.end(), part.right.begin(), part.right.end());
        }
        // Restores the wide path so later tests see the default.
        Tolvek::Dsp::allowAvx2(true);
        return out;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const StereoSignal baseline = play(c, false);
        const StereoSignal wide = play(c, true);
        // Guards against two silent outputs comparing equal.
        ASSERT_GT(Vantle::Test::rms(baseline.left), 0.01);
        // Exact equality: the kernels must produce bit-identical samples, not just close ones.
        EXPECT_EQ(wide.left, baseline.left);
        EXPECT_EQ(wide.right, baseline.right);
    }
}

TEST(MultiOscProcessor, RunsAndNotesAllocateNothing)
{
    OscRig rig;
    rig.setPlain(Param::kDensity, 9.f);
    rig.setPlain(Param::kSpread, 30.f);
    rig.setPlain(Param::kSyncMode, 1.f);
    rig.setPlain(Param::kSync, 7.f);
    PinDouble pitch(0.1f);
    PinDouble level(0.8f);
    rig.connectTarget(Pin::kPitch, &pitch);
    rig.connectTarget(Pin::kLevel, &level);
    rig.noteOn(kKey64); // first note: the smoothers' first steps happen below
    // Counting starts after the first note, so only later notes and runs are measured.
    Vantle::Test::AllocationCounter counter;
    rig.setPlain(Param::kTrigger, 1.f);
    rig.noteOn(kKey64 + 5);
    for (int run = 0; run < 20; ++run)
        rig.run(OscRig::kMaxRun);
    rig.setPlain(Param::kTrigger, 0.f);
    rig.noteOn(kKey64 - 5); // restores and reshuffles the start phases
    pitch.value = -0.2f;
    rig.setPlain(Param::kSyncMode, 0.f);
    // A second batch of runs after a pitch pin change and with sync turned off, so these paths are
    // counted too.
    for (int run = 0; run < 20; ++run)
        rig.run(OscRig::kMaxRun);
    EXPECT_EQ(counter.count(), 0u);
}

// A reset leaves the oscillator as a new one: no shape until the next note-on, then with
// Trigger on the same samples as an oscillator just made, whatever pitch, sync, density and
// width glides the old note left half-way.
TEST(MultiOscProcessor, ResetLeavesANewOscillator)
{
    // Leaves the oscillator mid-glide: sync, density and pitch change 640 samples in and get only
    // 128 samples to move.
    OscRig used;
    used.setPlain(Param::kDensity, 9.f);
    used.setPlain(Param::kSyncMode, 1.f);
    used.setPlain(Param::kSync, 17.f);
    used.noteOn(kKey64);
    used.render(640);
    used.setPlain(Param::kSync, 3.f);
    used.setPlain(Param::kDensity, 4.f);
    used.setPlain(Param::kPitch, 7.f);
    used.render(128);

    used.processor->reset();
    // Reset drops the shape, so the next render has no table to read.
    EXPECT_EQ(used.processor->table, nullptr);
    EXPECT_EQ(used.render(64).left, std::vector<float>(64, 0.f)) << "silent until a note-on";

    OscRig fresh;
    // Both rigs get identical settings and the same note, so any leftover state in used would show
    // in the samples.
    for (OscRig* rig : {&used, &fresh})
    {
        rig->setPlain(Param::kTrigger, 1.f);
        rig->setPlain(Param::kSyncMode, 0.f);
        rig->setPlain(Param::kSync, 0.f);
        rig->setPlain(Param::kDensity, 5.f);
        rig->setPlain(Param::kPitch, 0.f);
        rig->noteOn(kKey64 + 5);
    }
    const StereoSignal got = used.render(2048);
    const StereoSignal expected = fresh.render(2048);
    // Exact equality, sample for sample, with the freshly made oscillator.
    EXPECT_EQ(got.left, expected.left);
    EXPECT_EQ(got.right, expected.right);
}
