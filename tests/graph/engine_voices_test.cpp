// Voices through the whole engine graph: sixteen at once, the seventeenth stealing, the
// sustain pedal as the Voice Sustain parameter, mono glide, and a render path that allocates
// nothing while all sixteen play.

#include "tests/graph/engine_rig.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/signal_probes.h"
#include "tests/support/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace
{
using namespace Vantle::Test;
using Vantle::Tools::EngineEvent;
namespace Master = Tolvek::Components::Voicing::Master;

double pitchHz(int32_t pitch)
{
    return 329.6276 * std::exp2((pitch - 64) / 12.0);
}

// One sine voice per channel: the oscillator's density-1 centre gain (0.33266 * 2 * 0.70711),
// the mixer's centred share (0.70711) and the amplifier's centred pan (0.70711).
const double kSineVoice = std::pow(10.0, -9.56 / 20.0) * 2.0 * 0.70710677 * 0.70710677 * 0.70710677;

// Osc1 as a sine and Osc2 off, so every voice is one clean spectral line.
void sineVoices(EngineRig& rig)
{
    rig.set("Osc1.Wave", "Sine");
    rig.set("Osc2.Active", "Off");
}

std::span<const float> window(const std::vector<float>& x, std::size_t from, std::size_t length)
{
    return std::span<const float>(x).subspan(from, length);
}

} // namespace

TEST(EngineVoices, SixteenSoundAtOnceAndTheSeventeenthSteals)
{
    struct Case
    {
        const char* name;
        bool releaseOne; // note 60 released (with a long release) before the seventeenth
        int32_t stolen;  // the pitch whose voice the seventeenth takes
    };
    const Case cases[] = {
        {"every voice playing: the oldest, the first pressed", false, 48},
        {"one voice released: the released one", true, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EngineRig rig(48000.0);
        sineVoices(rig);
        rig.set("AmpEnv.Release", "4");
        std::vector<int32_t> pitches;
        for (int32_t i = 0; i < 16; ++i)
        {
            pitches.push_back(48 + 2 * i);
            rig.noteOn(static_cast<int16_t>(pitches.back()));
            rig.skip(0.001);
        }
        rig.skip(0.1);
        const auto sixteen = rig.render(0.35);
        EXPECT_EQ(rig.voicesIn(Master::kPlaying), 16);
        for (int32_t pitch : pitches)
        {
            EXPECT_NEAR(toDb(toneAmplitude(sixteen.left, pitchHz(pitch), 48000.0)),
                        toDb(kSineVoice), 0.1)
                << pitch;
        }

        if (c.releaseOne)
        {
            rig.noteOff(60);
            rig.skip(0.01);
            EXPECT_EQ(rig.voicesIn(Master::kReleased), 1);
        }
        rig.noteOn(80);
        rig.skip(0.1);
        // Long enough that the window's main lobes of neighbouring notes do not touch.
        const auto after = rig.render(0.7);
        EXPECT_EQ(rig.voicesIn(Master::kFree), 0);
        EXPECT_EQ(rig.voicesIn(Master::kPlaying), 16);
        EXPECT_NEAR(toDb(toneAmplitude(after.left, pitchHz(80), 48000.0)), toDb(kSineVoice), 0.1);
        const Spectrum spectrum = amplitudeSpectrum(after.left, 48000.0);
        EXPECT_LT(toDb(spectrum.amplitudeAt(pitchHz(c.stolen))), toDb(kSineVoice) - 80.0)
            << "the stolen note is gone";
        for (int32_t pitch : pitches)
        {
            if (pitch == c.stolen) continue;
            EXPECT_NEAR(toDb(toneAmplitude(after.left, pitchHz(pitch), 48000.0)), toDb(kSineVoice),
                        0.1)
                << pitch << " keeps its voice";
        }
    }
}

TEST(EngineVoices, SustainPedalHoldsNoteOffsUntilItComesUp)
{
    EngineRig rig(48000.0);
    sineVoices(rig);
    rig.runner.apply(EngineEvent::sustain(rig.runner.position(), true));
    rig.noteOn(60);
    rig.noteOn(67);
    rig.skip(0.1);
    rig.noteOff(60);
    rig.noteOff(67);
    rig.skip(0.1);

    // Both notes sound on at their full sustain level while the pedal is down.
    const auto held = rig.render(0.3);
    EXPECT_EQ(rig.voicesIn(Master::kPlaying), 2);
    EXPECT_EQ(rig.runner.voiceMaster().heldNoteOffs(), 2u);
    EXPECT_NEAR(toDb(toneAmplitude(held.left, pitchHz(60), 48000.0)), toDb(kSineVoice), 0.1);
    EXPECT_NEAR(toDb(toneAmplitude(held.left, pitchHz(67), 48000.0)), toDb(kSineVoice), 0.1);

    // Pedal up: the held note-offs are applied at the next run and the release runs out.
    rig.runner.apply(EngineEvent::sustain(rig.runner.position(), false));
    rig.skip(0.03);
    EXPECT_EQ(rig.runner.voiceMaster().heldNoteOffs(), 0u);
    EXPECT_EQ(rig.voicesIn(Master::kFree), 16);
    EXPECT_LT(peak(rig.render(0.05).left), 1e-6);
}

TEST(EngineVoices, GlideModeMovesOneVoiceBetweenHeldKeysWithoutANewAttack)
{
    constexpr double kRate = 48000.0;
    constexpr double kGlide = 0.1;
    EngineRig rig(kRate);
    sineVoices(rig);
    rig.set("Voice.GlideMode", "On");
    rig.set("Matrix.GlideTime", "0.1");
    rig.set("AmpEnv.Attack", "0.05");
    // A GlideMode change frees every voice at the start of the next run: let it pass first.
    rig.skip(0.001);

    rig.noteOn(60);
    const auto first = rig.render(0.3);
    rig.noteOn(67);
    const auto glide = rig.render(0.3);
    EXPECT_EQ(rig.voicesIn(Master::kPlaying), 1) << "one voice follows the keys";
    EXPECT_EQ(rig.voicesIn(Master::kFree), 15);

    // No new attack: a retriggered 50 ms attack would start the level again from zero.
    const double settled = rms(window(first.left, first.left.size() - 4800, 4800));
    for (std::size_t at = 0; at < 4800; at += 480)
        EXPECT_GT(rms(window(glide.left, at, 480)), 0.95 * settled) << "at sample " << at;

    // Linear in key over the glide time: half-way the pitch stands at 63.5.
    const auto half = static_cast<std::size_t>(kGlide / 2 * kRate);
    EXPECT_NEAR(estimateHzZeroCrossings(window(glide.left, half - 480, 960), kRate),
                pitchHz(60) * std::exp2(3.5 / 12.0), pitchHz(60) * 0.01);
    EXPECT_NEAR(peakFrequency(window(glide.left, 9600, 4800), kRate, 350.0, 450.0), pitchHz(67),
                0.5);

    // Releasing the top key glides back to the key still held.
    rig.noteOff(67);
    const auto back = rig.render(0.3);
    EXPECT_EQ(rig.voicesIn(Master::kPlaying), 1);
    EXPECT_NEAR(peakFrequency(window(back.left, 9600, 4800), kRate, 230.0, 300.0), pitchHz(60),
                0.5);

    // Releasing the last key releases the voice.
    rig.noteOff(60);
    rig.skip(0.03);
    EXPECT_EQ(rig.voicesIn(Master::kFree), 16);
}

TEST(EngineVoices, RenderingSixteenVoicesAllocatesNothing)
{
    EngineRig rig(48000.0);
    rig.set("Osc1.Density", "9");
    rig.set("Filter.Type", "AnlgLP24");
    rig.set("Delay.Active", "On");
    rig.set("Gate.Active", "On");
    rig.set("Distortion.Active", "On");
    const auto cutoff = Vantle::Tools::findParameter("Filter.Cutoff");
    ASSERT_TRUE(cutoff);
    rig.skip(0.01);

    std::vector<float> left(256);
    std::vector<float> right(256);
    AllocationCounter counter;
    for (int16_t i = 0; i < 16; ++i)
        rig.runner.apply(EngineEvent::noteOn(rig.runner.position(), int16_t(40 + 3 * i), 0.8f));
    for (int32_t block = 0; block < 40; ++block)
    {
        rig.runner.setParameter(cutoff->tag, 0.3f + 0.01f * static_cast<float>(block));
        rig.runner.render(left.data(), right.data(), 256);
    }
    for (int16_t i = 0; i < 16; ++i)
        rig.runner.apply(EngineEvent::noteOff(rig.runner.position(), int16_t(40 + 3 * i)));
    rig.runner.render(left.data(), right.data(), 256);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(rig.voicesIn(Master::kFree) + rig.voicesIn(Master::kReleased), 16);
}
