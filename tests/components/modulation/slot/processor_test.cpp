/*
 * Tests modulation slots inside a test voice. It covers polarity conversion, modulation of the
 * Depth pin, switching off, missing pins, several slots on one target, when pins are resolved,
 * detachment when the voice goes, tempo-synced sample-and-hold, and running without allocation.
 * Each test builds a voice from route entries of slot id, source pin, target pin and an optional
 * depth percent. It sets probe outputs such as the envelope's, plays a note and runs, then reads
 * slot state through voice.slot and target pins through voice.target.
 */
#include "components/modulation/slot/processor.h"

#include "components/modulation/pins/connection_pin.h"
#include "tests/components/modulation/test_voice.h"
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Vantle::Test;
using namespace Tolvek::Components::Modulation;

namespace
{

const int32_t kEnvelopeOut = pinId(EnvelopePin::kOutput, Id::kAmpEnv); // unipolar
const int32_t kLfoOut = pinId(LfoPin::kOutput, Id::kLfo1);             // bipolar
const int32_t kVelocity = pinId(MatrixPin::kVelocity, Id::kModMatrix); // unipolar
const int32_t kConstant = pinId(MatrixPin::kConstant, Id::kModMatrix); // unipolar
const int32_t kOscPitch = pinId(OscillatorPin::kPitch, Id::kOsc1);     // bipolar, additive
const int32_t kOscWidth = pinId(OscillatorPin::kWidth, Id::kOsc1);     // unipolar, additive
const int32_t kAmpVolume = pinId(AmplifierPin::kVolume, Id::kAmp);     // unipolar, multiplicative
const int32_t kAmpPan = pinId(AmplifierPin::kPan, Id::kAmp);           // bipolar, additive

constexpr int32_t kSlotA = 50;
constexpr int32_t kSlotB = 51;

int32_t depthPin(int32_t slotId)
{
    return pinId(SlotPin::kDepth, slotId);
}

} // namespace

TEST(SlotPolarity, SourceValuesArriveInTheTargetsPolarity)
{
    struct Case
    {
        const char* name;
        int32_t source, target;
        float sourceValue, expected;
    };
    // Bipolar into unipolar maps -1..1 to 0..1, so 0 becomes 0.5. Unipolar into bipolar passes
    // unchanged, and so do matching polarities.
    const Case cases[] = {
        {"bipolar_into_unipolar_bottom", kLfoOut, kOscWidth, -1.f, 0.f},
        {"bipolar_into_unipolar_centre", kLfoOut, kOscWidth, 0.f, 0.5f},
        {"bipolar_into_unipolar_top", kLfoOut, kOscWidth, 1.f, 1.f},
        {"unipolar_into_bipolar_passes_0", kEnvelopeOut, kAmpPan, 0.f, 0.f},
        {"unipolar_into_bipolar_passes_1", kEnvelopeOut, kAmpPan, 1.f, 1.f},
        {"bipolar_into_bipolar_passes", kLfoOut, kOscPitch, -0.4f, -0.4f},
        {"unipolar_into_unipolar_passes", kEnvelopeOut, kOscWidth, 0.3f, 0.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestVoice voice({{kSlotA, c.source, c.target}});
        // Both probes get the value, so whichever one the case routes outputs it.
        voice.envelope().output[0] = c.sourceValue;
        voice.lfo().output[0] = c.sourceValue;
        voice.driver->noteOn(60);
        voice.driver->run();
        EXPECT_FLOAT_EQ(voice.slot(kSlotA).value, c.expected);
        EXPECT_FLOAT_EQ(voice.target(c.target), c.expected);
    }
}

TEST(SlotDepth, DepthModulationMovesTheWholeRangePerUnitAndClamps)
{
    struct Case
    {
        const char* name;
        float depthPercent, modulation, expectedAmount;
    };
    // The expectations follow amount = depth % / 100 + 2 × modulation, clamped to -1..1. For
    // example, 50 % plus 0.25 gives 0.5 + 0.5 = 1, 20 % minus 0.1 gives 0, and -80 % minus 0.5
    // would be -1.8, so it clamps to -1.
    const Case cases[] = {
        {"half_plus_quarter_reaches_full", 50.f, 0.25f, 1.f},
        {"clamped_below", -80.f, -0.5f, -1.f},
        {"clamped_above", 90.f, 0.5f, 1.f},
        {"zero_depth_moved_up", 0.f, 0.25f, 0.5f},
        {"moved_to_zero", 20.f, -0.1f, 0.f},
        {"unmodulated", -35.f, 0.f, -0.35f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Slot B feeds the envelope value, at full depth, into slot A's Depth.
        TestVoice voice({{kSlotA, kVelocity, kOscPitch, c.depthPercent},
                         {kSlotB, kEnvelopeOut, depthPin(kSlotA), 100.f}});
        voice.envelope().output[0] = c.modulation;
        voice.driver->noteOn(60, 1.f);
        // A runs before B, so A sees B's value from the run before.
        voice.driver->run();
        // This second run is the first in which A's Depth sees B's output.
        voice.driver->run();
        EXPECT_NEAR(voice.slot(kSlotA).amount, c.expectedAmount, 1e-6f);
        // Velocity 1 at that amount is what the pitch input reads.
        EXPECT_NEAR(voice.target(kOscPitch), c.expectedAmount, 1e-6f);
    }
}

TEST(SlotDepth, ASlotOnItsOwnDepthReadsItsPreviousAmountTimesValue)
{
    TestVoice voice({{kSlotA, kEnvelopeOut, depthPin(kSlotA), 50.f}});
    voice.envelope().output[0] = 0.25f;
    voice.driver->noteOn(60);
    // m = previous amount x value: 0 at first (no value yet), then 0.5 x 0.25,
    // then 0.75 x 0.25; each run amount = (50 % + 200 % x m) / 100 %.
    const float expected[] = {0.5f, 0.75f, 0.875f};
    // Worked: run 1 has m = 0 and gives 0.5; run 2 has m = 0.125 and gives 0.5 + 0.25 = 0.75; run
    // 3 has m = 0.1875 and gives 0.875.
    for (float amount : expected)
    {
        voice.driver->run();
        EXPECT_FLOAT_EQ(voice.slot(kSlotA).amount, amount);
    }
}

TEST(SlotActive, AnInactiveSlotLeavesItsTargetAsIfItDidNotExist)
{
    struct Case
    {
        const char* name;
        int32_t target;
        float alone; // what the target reads with only the active slot
    };
    // The active slot: envelope 0.4 at full depth.
    const Case cases[] = {
        {"additive", kOscWidth, 0.4f},
        {"multiplicative", kAmpVolume, 0.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestVoice voice(
            {{kSlotA, kEnvelopeOut, c.target, 100.f}, {kSlotB, kConstant, c.target, -70.f}});
        // Slot B's constant at -70 % would change the target if it were on. Switched off, it adds
        // nothing, and even its amount reads 0.
        voice.route(kSlotB).setParameter(Slot::Param::kActive, 0.f);
        voice.envelope().output[0] = 0.4f;
        voice.driver->noteOn(60);
        voice.driver->run();
        // Envelope 0.4 at full depth gives 0.4 both as an additive sum and as a multiplicative
        // gain, so one expected value serves both combinations.
        EXPECT_FLOAT_EQ(voice.target(c.target), c.alone);
        EXPECT_EQ(voice.slot(kSlotB).amount, 0.f);

        // Alone and switched off: the neutral value.
        voice.route(kSlotA).setParameter(Slot::Param::kActive, 0.f);
        voice.driver->run();
        // With every slot off, the target reads the neutral value its pin declares: 0 for width
        // and 1 for volume.
        EXPECT_EQ(voice.target(c.target), voice.matrix->getPin(c.target, kTarget)->neutralValue());
    }
}

TEST(SlotConnection, AMissingPinMeansNoEffectWhateverTheDepth)
{
    struct Case
    {
        const char* name;
        int32_t source, target;
    };
    // Each case breaks one end. Id 0 names no pin, component 99 has none registered, and the pitch
    // id exists only as a target, so it fails as a source.
    const Case cases[] = {
        {"no_source", 0, kAmpVolume},
        {"no_target", kConstant, 0},
        {"unregistered_source", pinId(0, 99), kAmpVolume},
        {"target_id_as_source", kOscPitch, kAmpVolume},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestVoice voice({{kSlotA, c.source, c.target, -100.f}});
        voice.driver->noteOn(60);
        voice.driver->run();
        EXPECT_FALSE(voice.slot(kSlotA).isConnected());
        // Volume is checked in every case. Whether it is the missing end or not routed at all, it
        // must stay at its neutral 1 even at -100 % depth.
        EXPECT_EQ(voice.target(kAmpVolume), 1.f);
        EXPECT_EQ(voice.slot(kSlotA).amount, 0.f);
    }
}

TEST(SlotConnection, TwoSlotsOnOneTargetAddOrMultiply)
{
    struct Case
    {
        const char* name;
        int32_t target;
        float expected;
    };
    // Slot A: envelope 0.5 at 100 %; slot B: constant 1 at -50 %.
    const Case cases[] = {
        {"additive_sums", kOscWidth, 0.5f - 0.5f},
        {"multiplicative_multiplies", kAmpVolume, 0.5f * 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestVoice voice(
            {{kSlotA, kEnvelopeOut, c.target, 100.f}, {kSlotB, kConstant, c.target, -50.f}});
        voice.envelope().output[0] = 0.5f;
        voice.driver->noteOn(60);
        voice.driver->run();
        EXPECT_FLOAT_EQ(voice.target(c.target), c.expected);
    }
}

TEST(SlotConnection, PinsAreResolvedAgainAtTheNextNoteOnOnly)
{
    TestVoice voice({{kSlotA, kConstant, kOscWidth, 50.f}});
    auto width = std::static_pointer_cast<ConnectionPin>(voice.matrix->getPin(kOscWidth, kTarget));
    auto pan = std::static_pointer_cast<ConnectionPin>(voice.matrix->getPin(kAmpPan, kTarget));
    voice.driver->noteOn(60);
    voice.driver->run();
    EXPECT_FLOAT_EQ(voice.target(kOscWidth), 0.5f);

    // Changing the route's target during a note does not move the slot; it keeps the pins resolved
    // at note-on.
    voice.routeComponent(kSlotA).target = kAmpPan;
    voice.driver->run();
    EXPECT_FLOAT_EQ(voice.target(kOscWidth), 0.5f) << "a sounding note keeps its pins";

    voice.driver->noteOn(62);
    voice.driver->run();
    // At the next note-on, the slot leaves width and attaches to pan. Width drops to its neutral
    // 0, and pan reads the constant 1 at 50 %, which is 0.5.
    EXPECT_EQ(width->connectionCount(), 0u);
    EXPECT_EQ(pan->connectionCount(), 1u);
    EXPECT_EQ(voice.target(kOscWidth), 0.f);
    EXPECT_FLOAT_EQ(voice.target(kAmpPan), 0.5f);
}

TEST(SlotConnection, ASlotDetachesFromItsPinsWhenTheVoiceGoes)
{
    // These shared pointers keep the pins alive after the voice that held the slots is destroyed.
    std::shared_ptr<ConnectionPin> volume;
    std::shared_ptr<ConnectionPin> envelope;
    {
        TestVoice voice({{kSlotA, kEnvelopeOut, kAmpVolume}, {kSlotB, kEnvelopeOut, kAmpVolume}});
        voice.driver->noteOn(60);
        volume = std::static_pointer_cast<ConnectionPin>(voice.matrix->getPin(kAmpVolume, kTarget));
        envelope =
            std::static_pointer_cast<ConnectionPin>(voice.matrix->getPin(kEnvelopeOut, kSource));
        EXPECT_EQ(volume->connectionCount(), 2u);
    }
    // Leaving the scope destroyed the voice. Both slots must have removed themselves from volume
    // and from the envelope source, and volume reads its neutral 1 again.
    EXPECT_EQ(volume->connectionCount(), 0u);
    EXPECT_EQ(envelope->connectionCount(), 0u);
    EXPECT_EQ(volume->getValue(), 1.f);
}

namespace
{

struct HoldCase
{
    const char* name;
    int32_t syncIndex; // Sync list: 14 "1/4", 11 "1/8"
    double tempo;
    bool tempoValid;
    double periodSeconds;
};

// Run indices at which the held value changed while the source changed every
// run.
std::vector<int32_t> holdChanges(const HoldCase& c, int32_t runs)
{
    TestVoice voice({{kSlotA, kEnvelopeOut, kOscWidth}});
    voice.route(kSlotA).setParameter(Slot::Param::kSync, syncNorm(c.syncIndex));
    voice.driver->setTempo(c.tempo, c.tempoValid);
    voice.driver->noteOn(60);
    std::vector<int32_t> changes;
    // -1 is below every source value used here, so run 0 always counts as a change.
    float last = -1.f;
    for (int32_t run = 0; run < runs; ++run)
    {
        // The source rises every run, so each new sample differs from the held value and shows up
        // as a change.
        voice.envelope().output[0] = static_cast<float>(run) / static_cast<float>(runs);
        voice.driver->run();
        if (voice.slot(kSlotA).held() != last) changes.push_back(run);
        last = voice.slot(kSlotA).held();
    }
    return changes;
}

} // namespace

TEST(SlotSampleAndHold, HoldsForOneNoteLengthAtTheHostTempo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The period is the note length at the tempo: a quarter at 120 BPM is 0.5 s, at 60 BPM 1 s,
    // and an eighth at 120 is 0.25 s. An invalid tempo counts as 120, and the NaN case expects the
    // 0.5 s of 120.
    const HoldCase cases[] = {
        {"quarter_at_120", 14, 120.0, true, 0.5},
        {"quarter_at_60", 14, 60.0, true, 1.0},
        {"eighth_at_120", 11, 120.0, true, 0.25},
        {"invalid_tempo_means_120", 14, 60.0, false, 0.5},
        {"nan_tempo_keeps_the_last_good_one", 14, nan, true, 0.5},
    };
    constexpr double kRunSeconds = kVoiceRun / static_cast<double>(kVoiceRate);
    for (const HoldCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The runs per period are rounded. Three periods plus 10 runs should hold the sample at
        // note-on plus three more, each within one run of k periods.
        const auto runsPerPeriod = static_cast<int32_t>(c.periodSeconds / kRunSeconds + 0.5);
        const auto changes = holdChanges(c, 3 * runsPerPeriod + 10);
        ASSERT_EQ(changes.size(), 4u);
        EXPECT_EQ(changes[0], 0) << "first sample at note-on";
        for (std::size_t k = 1; k < changes.size(); ++k)
            EXPECT_NEAR(changes[k], static_cast<double>(k) * runsPerPeriod, 1.0);
    }
}

TEST(SlotSampleAndHold, InstantFollowsTheSourceEveryRun)
{
    // Sync index 0 is instant, so the held value tracks the rising source and all 50 runs register
    // a change.
    const HoldCase instant{"instant", 0, 120.0, true, 0.0};
    const auto changes = holdChanges(instant, 50);
    EXPECT_EQ(changes.size(), 50u);
}

TEST(SlotRealtime, NoteOnAndRunsDoNotAllocateEvenWithManySlotsOnOnePin)
{
    // More slots on one pin than a pin reserves by itself.
    std::vector<Route> routes;
    // Twice the reserved count of slots on the volume pin needs storage beyond the reservation,
    // and that storage has to be in place before the counter starts.
    for (int32_t id = 100; id < 100 + 2 * static_cast<int32_t>(ConnectionPin::kReservedConnections);
         ++id)
        routes.push_back({id, kEnvelopeOut, kAmpVolume, 10.f});
    // Slot A drives slot 100's Depth from the LFO and holds with sync index 5, which adds the
    // depth and sample-and-hold paths to the counted work.
    routes.push_back({kSlotA, kLfoOut, depthPin(100), 50.f});
    TestVoice voice(routes);
    voice.route(kSlotA).setParameter(Slot::Param::kSync, syncNorm(5));

    AllocationCounter counter;
    for (int note = 0; note < 3; ++note)
    {
        voice.driver->noteOn(static_cast<int16_t>(60 + note));
        for (int i = 0; i < 40; ++i)
            voice.driver->run();
    }
    EXPECT_EQ(counter.count(), 0u);
    // Every volume slot is still attached after three note-ons, so resolving pins again at each
    // note neither drops nor duplicates connections.
    EXPECT_EQ(std::static_pointer_cast<ConnectionPin>(voice.matrix->getPin(kAmpVolume, kTarget))
                  ->connectionCount(),
              2 * ConnectionPin::kReservedConnections);
}
