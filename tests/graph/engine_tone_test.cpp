// One note through the whole engine graph, measured at the root's output: pitch, level,
// release to silence, the idle flags, and band-limiting at the top of the audio band.

#include "tests/graph/engine_rig.h"
#include "tests/support/signal_probes.h"
#include "tests/support/spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace
{
using Vantle::Test::EngineRig;
using namespace Vantle::Test;

constexpr double kKey64Hz = 329.6276; // 440 Hz five semitones down

double keyHz(double semitonesFrom64)
{
    return kKey64Hz * std::exp2(semitonesFrom64 / 12.0);
}

// The default patch's level per channel, built from the modules' own gains:
//  - an oscillator at density 1 plays its centre voice alone at gains[0] * 2 * 0.70710677,
//    gains[0] = loudness(-12.57 dB) / loudness(-3.01 dB) = 10^(-9.56 / 20) = 0.33266;
//  - times Volume 100 % and its level pin, which the mixer fills with the equal-power share
//    of the centred balance, cos(pi / 4), at "O1+O2" 100 %;
//  - the falling saw's fundamental has amplitude 2 / pi;
//  - the filter type "---" passes the voice unchanged;
//  - the amplifier at 0 dB, centred pan: cos(pi / 4) on each channel; the amp envelope at its
//    100 % sustain through route 14 at +100 %; velocity (route 21) at 0 % leaves the level;
//  - the half-band decimator's passband is flat at 330 Hz;
//  - distortion, trance gate and delay are off by default and pass the signal unchanged.
const double kOneOscillatorFundamental = std::pow(10.0, -9.56 / 20.0) * 2.0 * 0.70710677 *
                                         std::cos(std::numbers::pi / 4) * (2.0 / std::numbers::pi) *
                                         std::cos(std::numbers::pi / 4);

} // namespace

TEST(EngineTone, DefaultPatchPlaysKey64AtItsPitchAndLevel)
{
    struct Case
    {
        const char* name;
        double rate;
        bool bothOscillators;
        double expected;
    };
    // Osc2 follows Osc1 exactly (Sync 0 with its forced Sync Mode restarts it on its own
    // cycle), but each oscillator starts at a random phase: with Trigger on both start at 0
    // and their fundamentals add; alone, Osc1's level is free of the phase.
    const Case cases[] = {
        {"44100 Osc1 alone", 44100.0, false, kOneOscillatorFundamental},
        {"44100 both in phase", 44100.0, true, 2.0 * kOneOscillatorFundamental},
        {"48000 Osc1 alone", 48000.0, false, kOneOscillatorFundamental},
        {"48000 both in phase", 48000.0, true, 2.0 * kOneOscillatorFundamental},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EngineRig rig(c.rate);
        if (c.bothOscillators)
        {
            rig.set("Osc1.Trigger", "On");
            rig.set("Osc2.Trigger", "On");
        }
        else
        {
            rig.set("Osc2.Active", "Off");
        }
        rig.noteOn(64);
        rig.skip(0.1);
        const auto out = rig.render(0.5);

        EXPECT_NEAR(peakFrequency(out.left, c.rate, 300.0, 360.0), kKey64Hz, 0.1);
        EXPECT_NEAR(toDb(toneAmplitude(out.left, kKey64Hz, c.rate)), toDb(c.expected), 0.05);
        EXPECT_NEAR(toDb(toneAmplitude(out.right, kKey64Hz, c.rate)), toDb(c.expected), 0.05);
        // The second harmonic of the saw at half the fundamental's amplitude.
        EXPECT_NEAR(toDb(toneAmplitude(out.left, 2.0 * kKey64Hz, c.rate)), toDb(c.expected / 2.0),
                    0.05);
    }
}

TEST(EngineTone, NoteOffFadesToSilenceAndTheRootReportsIdle)
{
    EngineRig rig(48000.0);
    rig.noteOn(64);
    rig.skip(0.2);
    EXPECT_EQ(rig.runner.silenceFlags(), 0u);
    rig.noteOff(64);

    // The release (5 ms by default) still sounds at first, then the voice is freed: what is
    // left 20 ms on is the decimators' tail, over 100 dB below the note.
    const auto release = rig.render(0.002);
    EXPECT_GT(peak(release.left), 0.01);
    rig.skip(0.018);
    const auto after = rig.render(0.05);
    EXPECT_LT(peak(after.left), 1e-6);
    EXPECT_EQ(rig.voicesIn(Tolvek::Components::Voicing::Master::kFree), 16);

    // Once the decimators' tails are below 1e-22 the master writes nothing more and flags
    // both channels silent; the output the adapter cleared stays exactly zero.
    int64_t waited = 0;
    while (rig.runner.silenceFlags() != 3u && waited < rig.frames(1.0))
    {
        rig.skip(0.01);
        waited += rig.frames(0.01);
    }
    EXPECT_EQ(rig.runner.silenceFlags(), 3u);
    EXPECT_TRUE(rig.runner.voiceMaster().isIdle());
    const auto idle = rig.render(0.1);
    EXPECT_EQ(peak(idle.left), 0.0);
    EXPECT_EQ(peak(idle.right), 0.0);
    EXPECT_EQ(rig.runner.silenceFlags(), 3u);

    rig.noteOn(64);
    rig.skip(0.01);
    EXPECT_EQ(rig.runner.silenceFlags(), 0u) << "a new note wakes the engine";
}

TEST(EngineTone, TonesHighInTheBandComeOutWithoutAliases)
{
    struct Case
    {
        const char* name;
        double rate;
        int16_t pitch;
        const char* pitchOffset; // Osc1 Pitch, semitones
        const char* detune;      // Osc1 Detune, cents
        double semitonesFrom64;
    };
    // Near 0.45 of the host rate only the fundamental is left in the table. At 0.284 of it
    // the saw's table keeps three harmonics, so the voice signal (at twice the host rate)
    // carries lines at 0.569 and 0.853 of the host rate; the decimator must stop them, or
    // they fold back to 0.431 and 0.147.
    const Case cases[] = {
        {"0.45 fs at 44100", 44100.0, 123, "12", "-6", 71.0 - 0.06},
        {"0.45 fs at 48000", 48000.0, 124, "12", "40", 72.0 + 0.40},
        {"0.284 fs at 44100", 44100.0, 127, "0", "0", 63.0},
        {"0.284 fs at 48000", 48000.0, 127, "1", "48", 64.48},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EngineRig rig(c.rate);
        rig.set("Osc2.Active", "Off");
        rig.set("Osc1.Pitch", c.pitchOffset);
        rig.set("Osc1.Detune", c.detune);
        rig.noteOn(c.pitch);
        rig.skip(0.1);
        const auto out = rig.render(0.5);
        const double hz = keyHz(c.semitonesFrom64);

        // The strongest line of the spectrum is the tone; its frequency within 0.1 Hz.
        EXPECT_NEAR(peakFrequency(out.left, c.rate, hz - 10.0, hz + 10.0), hz, 0.1);
        const Spectrum spectrum = amplitudeSpectrum(out.left, c.rate);
        const double tone = spectrum.amplitudeAt(hz);
        double spurHz = 0.0;
        const double excluded[] = {hz};
        const double spur = spectrum.strongestOutside(excluded, 20.0, c.rate / 2, &spurHz);
        EXPECT_GT(tone, spectrum.strongestOutside({}, 20.0, c.rate / 2) * 0.999);
        EXPECT_GT(tone, 0.01);
        EXPECT_LT(toDb(spur / tone), -90.0) << "strongest other line at " << spurHz << " Hz";
    }
}
