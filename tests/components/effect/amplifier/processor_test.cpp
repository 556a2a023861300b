/*
 * Tests the amplifier module processor with a ModuleRig that feeds constant ones, so each output
 * sample reads directly as the gain on that channel. The cases cover decibel volume with a floor
 * at -96 dB, equal-power pan from the knob plus the pin, a one-millisecond gain glide at the voice
 * rate, silence flags that survive only when a released voice ends silent, and running without
 * allocating. Pins are PinDouble values connected before noteOn, and parameters are set in plain
 * units.
 */
#include "components/effect/amplifier/processor.h"

#include "components/modulation/pin_lists.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine/module_rig.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace Tolvek::Components::Effect::Amplifier;
namespace AmplifierPin = Tolvek::Components::Modulation::AmplifierPin;
using Vantle::Test::ModuleRig;
using Vantle::Test::PinDouble;

namespace
{

// What the voice master writes into a released voice's buffer before rendering it.
constexpr int32_t kReleasedFlags = 3;

// Amplifier rig at a chosen voice rate, 96 kHz unless given, so one glide at the default rate
// takes 96 samples.
struct AmpRig : ModuleRig<Processor>
{
    explicit AmpRig(float voiceRate = 96000.f)
        : ModuleRig(Tolvek::Parameter::AmplifierParameters(), Tolvek::Parameter::ComponentId::kAmp,
                    voiceRate)
    {
    }

    // One run over a constant 1 on both channels, with the flags the voice master would set;
    // the output is then the gain per sample.
    void runOnes(int32_t n = kMaxRun, int32_t flags = kReleasedFlags)
    {
        // The whole kMaxRun buffer is refilled even for a shorter run, so no sample from an
        // earlier run can leak into the gain reading.
        std::fill_n(left(), kMaxRun, 1.f);
        std::fill_n(right(), kMaxRun, 1.f);
        // Stamped before every run; the processor either clears them or leaves them as they are,
        // which the silence-flag test reads back.
        bus().silenceFlags = static_cast<uint64_t>(flags);
        run(n);
    }

    // Gains per sample over `frames` samples.
    void renderOnes(int frames, std::vector<float>& outLeft, std::vector<float>& outRight)
    {
        for (int start = 0; start < frames; start += kMaxRun)
        {
            // The last chunk takes only the remainder, so exactly `frames` samples are appended to
            // each vector.
            const int n = std::min(kMaxRun, frames - start);
            runOnes(n);
            outLeft.insert(outLeft.end(), left(), left() + n);
            outRight.insert(outRight.end(), right(), right() + n);
        }
    }
};

// Equal-power pan: (cos, sin) of (p + 1) pi/4 with p clamped to -1..1.
double panLeft(double p)
{
    // Example: p = 0.25 gives the angle 1.25 pi/4, so the left gain is cos ≈ 0.556 and the right
    // is sin ≈ 0.831; p = -1 gives (1, 0).
    return std::cos((std::clamp(p, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0);
}
double panRight(double p)
{
    return std::sin((std::clamp(p, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0);
}
double dbToGain(double db)
{
    // -6 dB gives about 0.501 and -96 dB about 1.58e-5.
    return std::pow(10.0, db / 20.0);
}

} // namespace

TEST(AmplifierProcessor, VolumeInDecibelsAndEqualPowerPan)
{
    struct Case
    {
        const char* name;
        float volumeDb;
        float panPercent;
        float volumePin;
        float panPin;
        double expectLeft;
        double expectRight;
    };
    // Pan 0 puts the angle at pi/4, so each side gets cos(pi/4) = sqrt(0.5) ≈ 0.707.
    const double centre = std::sqrt(0.5);
    // The volume pin multiplies the gain and the pan pin adds to the knob's percent divided by
    // 100, clamped: 100 % plus 0.5 stays hard right, and 50 % minus 0.25 pans at 0.25.
    const Case cases[] = {
        {"unity_at_centre", 0.f, 0.f, 1.f, 0.f, centre, centre},
        {"minus_6_db", -6.f, 0.f, 1.f, 0.f, dbToGain(-6) * centre, dbToGain(-6) * centre},
        {"minus_96_db", -96.f, 0.f, 1.f, 0.f, dbToGain(-96) * centre, dbToGain(-96) * centre},
        {"below_minus_96_counts_as_it", -150.f, 0.f, 1.f, 0.f, dbToGain(-96) * centre,
         dbToGain(-96) * centre},
        {"hard_left_silences_the_right", 0.f, -100.f, 1.f, 0.f, 1.0, 0.0},
        {"hard_right", 0.f, 100.f, 1.f, 0.f, 0.0, 1.0},
        {"pin_past_hard_right_clamps", 0.f, 100.f, 1.f, 0.5f, 0.0, 1.0},
        {"pan_pin_half_left", 0.f, 0.f, 1.f, -0.5f, panLeft(-0.5), panRight(-0.5)},
        {"volume_pin_scales", 0.f, 0.f, 0.25f, 0.f, 0.25 * centre, 0.25 * centre},
        {"knobs_and_pins_combine", -6.f, 50.f, 0.5f, -0.25f, 0.5 * dbToGain(-6) * panLeft(0.25),
         0.5 * dbToGain(-6) * panRight(0.25)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AmpRig rig;
        PinDouble volumePin(c.volumePin), panPin(c.panPin);
        rig.connectTarget(AmplifierPin::kVolume, &volumePin);
        rig.connectTarget(AmplifierPin::kPan, &panPin);
        rig.setPlain(kVolumeParam, c.volumeDb);
        rig.setPlain(kPanParam, c.panPercent);
        rig.noteOn();
        // The earlier runs let the glide from zero gain settle before the checked run starts.
        for (int i = 0; i < 3; ++i)
            rig.runOnes();
        rig.runOnes();
        for (int i = 0; i < 64; ++i)
        {
            // The tolerance is relative, with a 1e-7 floor so the zero expectations of the
            // hard-pan cases can still pass.
            ASSERT_NEAR(rig.left()[i], c.expectLeft, 1e-7 + 1e-5 * c.expectLeft);
            ASSERT_NEAR(rig.right()[i], c.expectRight, 1e-7 + 1e-5 * c.expectRight);
        }
    }
}

TEST(AmplifierProcessor, UnconnectedPinsAreNeutral)
{
    AmpRig rig;
    rig.noteOn();
    for (int i = 0; i < 4; ++i)
        rig.runOnes();
    // An unconnected volume pin acts as 1 and the pan pin as 0, which gives the centre gain
    // sqrt(0.5).
    EXPECT_NEAR(rig.left()[63], std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(rig.right()[63], std::sqrt(0.5), 1e-6);
}

TEST(AmplifierProcessor, GainGlidesLastOneMillisecondAtTheVoiceRate)
{
    struct Case
    {
        float rate;
        int steps;
    };
    // Steps is the rate divided by 1000, one millisecond of samples: 88, 96 and 192.
    for (const Case& c : {Case{88200.f, 88}, Case{96000.f, 96}, Case{192000.f, 192}})
    {
        SCOPED_TRACE(c.rate);
        AmpRig rig(c.rate);
        rig.setPlain(kPanParam, -100.f); // all of the gain on the left
        rig.noteOn();
        std::vector<float> left, right;
        rig.renderOnes(c.steps + 64, left, right);

        // From 0 to 1 in equal steps, arriving (within float rounding) on the last one.
        for (int i = 0; i < c.steps; ++i)
            ASSERT_NEAR(left[static_cast<std::size_t>(i)], (i + 1.0) / c.steps, 1e-5) << i;
        // Sample steps-2 must still fall well short of 1, which shows the glide does not arrive
        // early.
        EXPECT_LT(left[static_cast<std::size_t>(c.steps - 2)], 1.f - 0.5f / c.steps);
        for (std::size_t i = static_cast<std::size_t>(c.steps - 1); i < left.size(); ++i)
            ASSERT_NEAR(left[i], 1.f, 1e-5f) << i;
        // With hard left, the right gain stays exactly zero throughout the glide.
        EXPECT_EQ(*std::max_element(right.begin(), right.end()), 0.f);
    }

    // A drop of the volume pin (the envelope) glides down the same way.
    AmpRig rig;
    PinDouble volumePin(1.f);
    rig.connectTarget(AmplifierPin::kVolume, &volumePin);
    rig.setPlain(kPanParam, -100.f);
    rig.noteOn();
    std::vector<float> left, right;
    // 192 samples settle the gain at 1 before the pin drops.
    rig.renderOnes(192, left, right);
    volumePin.value = 0.f;
    left.clear();
    rig.renderOnes(128, left, right);
    // The gain falls by 1/96 per sample: sample 47 is 1 - 48/96 = 0.5, sample 94 is 1/96, and
    // sample 95 reaches 0.
    EXPECT_NEAR(left[47], 0.5, 1e-5);
    EXPECT_NEAR(left[94], 1.0 / 96.0, 1e-5);
    EXPECT_NEAR(left[95], 0.f, 1e-6f);
}

TEST(AmplifierProcessor, SilenceFlagsTellTheVoiceMasterWhenAReleasedVoiceIsDone)
{
    AmpRig rig;
    PinDouble volumePin(0.f);
    rig.connectTarget(AmplifierPin::kVolume, &volumePin);
    rig.noteOn();
    rig.runOnes();
    EXPECT_EQ(rig.bus().silenceFlags, 0u) << "gate on clears the flags even at zero gain";

    volumePin.value = 1.f;
    for (int i = 0; i < 3; ++i)
        rig.runOnes();
    rig.noteOff();
    rig.runOnes();
    EXPECT_EQ(rig.bus().silenceFlags, 0u) << "released but still audible";

    // The envelope reaches 0: the gains follow within 96 samples, so the second run ends
    // silent and leaves the flags as the voice master set them.
    volumePin.value = 0.f;
    rig.runOnes();
    EXPECT_EQ(rig.bus().silenceFlags, 0u);
    rig.runOnes();
    EXPECT_EQ(rig.bus().silenceFlags, static_cast<uint64_t>(kReleasedFlags));
    // Both current gains read exactly 0, so the glide lands on zero rather than merely near it.
    EXPECT_EQ(rig.processor->leftGain().current + rig.processor->rightGain().current, 0.f);
    // Flags of 1 instead of 3 show that a silent run keeps whatever flags it was given.
    rig.runOnes(64, 1);
    EXPECT_EQ(rig.bus().silenceFlags, 1u) << "flags left untouched, whatever they were";
    EXPECT_EQ(Vantle::Test::peak(std::span<const float>(rig.left(), 64)), 0.0);

    // One channel audible is enough to keep the voice.
    AmpRig panned;
    panned.setPlain(kPanParam, -100.f);
    panned.noteOn();
    // Released at once with hard-left pan: only the left gain is nonzero, yet that is enough to
    // clear the flags.
    panned.noteOff();
    panned.runOnes();
    EXPECT_EQ(panned.bus().silenceFlags, 0u);
}

TEST(AmplifierProcessor, NewNoteFadesInFromTheGainTheVoiceHad)
{
    AmpRig rig;
    PinDouble volumePin(0.f);
    rig.connectTarget(AmplifierPin::kVolume, &volumePin);
    rig.setPlain(kPanParam, -100.f);
    rig.noteOn();
    rig.runOnes();
    volumePin.value = 1.f;
    // The second noteOn comes while the gain is 0, so the glide starts there and the first sample
    // is a single step of 1/96.
    rig.noteOn();
    rig.runOnes();
    EXPECT_NEAR(rig.left()[0], 1.0 / 96.0, 1e-6);
}

TEST(AmplifierProcessor, RunsWithoutAllocating)
{
    AmpRig rig;
    PinDouble volumePin(0.5f), panPin(-0.2f);
    rig.connectTarget(AmplifierPin::kVolume, &volumePin);
    rig.connectTarget(AmplifierPin::kPan, &panPin);
    // Counts allocations from here on, over three rounds of note on, ten runs with a changing
    // volume pin, note off, and one more run.
    Vantle::Test::AllocationCounter counter;
    for (int note = 0; note < 3; ++note)
    {
        rig.noteOn();
        for (int i = 0; i < 10; ++i)
        {
            volumePin.value = 0.1f * static_cast<float>(i);
            rig.runOnes();
        }
        rig.noteOff();
        rig.runOnes();
    }
    EXPECT_EQ(counter.count(), 0u);
}
