// The host end to end over the built module: MIDI files written here are read back, played
// through the plug-in's interfaces in host blocks, and the sound measured: the pitch of a
// key, the sample a note starts on under a changing tempo map, and MIDI controllers reaching
// their parameters through the controller's IMidiMapping.

#include "tests/tools/host/host_rig.h"
#include "tests/tools/host/midi_writer.h"

#include "tools/engine/signal_report.h"
#include "tools/host/demo_phrase.h"
#include "tools/vsthost/memory_stream.h"

#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

using Vantle::Test::HostRig;
using Vantle::Test::MidiWriter;
using Vantle::Test::Played;

namespace
{

constexpr int kPpqn = 480;
// Key 64 is E4: 440 Hz five semitones down.
const double kE4Hz = 440.0 * std::pow(2.0, -5.0 / 12.0);

std::span<const float> stretch(const std::vector<float>& x, double rate, double fromSeconds,
                               double seconds)
{
    return std::span<const float>(x).subspan(static_cast<std::size_t>(fromSeconds * rate),
                                             static_cast<std::size_t>(seconds * rate));
}

std::size_t firstSound(const std::vector<float>& x)
{
    return static_cast<std::size_t>(
        std::find_if(x.begin(), x.end(), [](float v) { return v != 0.f; }) - x.begin());
}

using HostPlayback = HostRig;

// The pitch shows the rate the host set reached the engine, whatever its block size.
TEST_F(HostPlayback, Key64SoundsAtE4)
{
    struct Case
    {
        const char* name;
        double rate;
        int block;
    };
    constexpr Case kCases[] = {
        {"48k_256", 48000.0, 256}, {"44k1_64", 44100.0, 64}, {"96k_1000", 96000.0, 1000}};
    const std::string file = path("e4.mid");
    ASSERT_TRUE(MidiWriter().tempo(0, 120).noteOn(0, 64).noteOff(2 * kPpqn, 64).save(file));
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Played played;
        playFile(file, c.rate, c.block, 0.8, played);
        // 0.5 s after a quarter-second settle: 165 periods.
        const auto steady = stretch(played.left, c.rate, 0.25, 0.5);
        EXPECT_GT(Vantle::Test::rmsDb(steady), -30.0);
        EXPECT_NEAR(Vantle::Test::peakFrequency(steady, c.rate, 310.0, 350.0), kE4Hz, 0.1);
    }
}

// A note placed by tick lands on the sample the file's tempo map gives, in any host block;
// the plug-in starts every note two samples after its offset.
TEST_F(HostPlayback, NoteStartsOnTheSampleOfItsMidiTime)
{
    constexpr int kOnset = 2;
    struct Case
    {
        const char* name;
        double firstBpm;
        double secondBpm; // from beat 1 on
        int noteTick;
        double noteSeconds;
    };
    // Beat 2.5 at 100 then 150 bpm: one beat of 0.6 s, then 1.5 beats of 0.4 s.
    constexpr Case kCases[] = {
        {"steady_120", 120.0, 120.0, kPpqn * 3 / 2, 0.75},
        {"100_then_150", 100.0, 150.0, kPpqn * 5 / 2, 0.6 + 1.5 * 0.4},
    };
    constexpr double kRate = 48000.0;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = path(std::string(c.name) + ".mid");
        ASSERT_TRUE(MidiWriter()
                        .tempo(0, c.firstBpm)
                        .tempo(kPpqn, c.secondBpm)
                        .noteOn(c.noteTick, 64)
                        .noteOff(c.noteTick + kPpqn, 64)
                        .save(file));
        for (const int block : {100, 256})
        {
            Played played;
            playFile(file, kRate, block, c.noteSeconds + 0.1, played,
                     {{"Osc1.Trigger", "On"}, {"Osc2.Trigger", "On"}});
            const auto expected = static_cast<std::size_t>(std::llround(c.noteSeconds * kRate));
            EXPECT_EQ(firstSound(played.left), expected + kOnset) << "block " << block;
        }
    }
}

// The sustain pedal (CC 64) holds a note past its note-off; without it the default release
// of a few milliseconds has ended the note long before.
TEST_F(HostPlayback, SustainPedalHoldsANotePastItsNoteOff)
{
    constexpr double kRate = 48000.0;
    struct Case
    {
        const char* name;
        bool pedal;
    };
    for (const Case c : {Case{"pedal_down", true}, Case{"no_pedal", false}})
    {
        SCOPED_TRACE(c.name);
        MidiWriter midi;
        midi.tempo(0, 120);
        if (c.pedal) midi.controlChange(0, 64, 127);
        midi.noteOn(kPpqn / 4, 64).noteOff(kPpqn / 2, 64); // 0.125 s to 0.25 s
        const std::string file = path(std::string(c.name) + ".mid");
        ASSERT_TRUE(midi.save(file));
        Played played;
        playFile(file, kRate, 256, 0.8, played);
        const double whileHeld = Vantle::Test::rmsDb(stretch(played.left, kRate, 0.15, 0.1));
        const double afterOff = Vantle::Test::rmsDb(stretch(played.left, kRate, 0.5, 0.1));
        EXPECT_GT(whileHeld, -30.0);
        if (c.pedal)
            EXPECT_NEAR(afterOff, whileHeld, 1.0);
        else
            EXPECT_LT(afterOff, -120.0);
    }
}

// Pitch bend arrives as a 14-bit value normalized on 0..1 with the centre at 0.5: fully up
// is the bend range's two semitones.
TEST_F(HostPlayback, PitchBendReachesThePitch)
{
    constexpr double kRate = 48000.0;
    struct Case
    {
        const char* name;
        int bend;
        double semitones;
    };
    constexpr Case kCases[] = {
        {"centre", 8192, 0.0}, {"full_up", 16383, 2.0}, {"full_down", 0, -2.0}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = path(std::string(c.name) + ".mid");
        ASSERT_TRUE(MidiWriter()
                        .tempo(0, 120)
                        .pitchBend(0, c.bend)
                        .noteOn(0, 64)
                        .noteOff(2 * kPpqn, 64)
                        .save(file));
        Played played;
        playFile(file, kRate, 256, 0.8, played);
        const double expected = kE4Hz * std::pow(2.0, c.semitones / 12.0);
        const auto steady = stretch(played.left, kRate, 0.25, 0.5);
        EXPECT_NEAR(Vantle::Test::peakFrequency(steady, kRate, expected - 15.0, expected + 15.0),
                    expected, 0.15);
    }
}

// The mod wheel (CC 1) and channel pressure land on the parameters the controller maps them
// to, with value / 127, and settings by name or by tag on theirs: the processor's state after
// the render, read by the controller, shows them.
TEST_F(HostPlayback, ControllersAndSettingsReachTheirParameters)
{
    const std::string file = path("controllers.mid");
    ASSERT_TRUE(MidiWriter()
                    .tempo(0, 120)
                    .controlChange(0, 1, 100)
                    .channelPressure(kPpqn / 4, 64)
                    .noteOn(0, 64)
                    .noteOff(kPpqn / 2, 64)
                    .save(file));
    Played played;
    // Tag 6 is Filter.Cutoff (parameter 0 of module 6).
    playFile(file, 48000.0, 256, 0.4, played, {{"Filter.Resonance", "40"}, {"6", "0.25"}});

    auto state = Steinberg::owned(new Vantle::VstHost::MemoryStream);
    std::string error;
    ASSERT_TRUE(played.instance->saveState(*state, error)) << error;
    state->rewind();
    ASSERT_TRUE(played.instance->loadState(*state, error)) << error;

    struct Case
    {
        const char* name;
        Steinberg::Vst::CtrlNumber controller;
        double expected;
    };
    constexpr Case kCases[] = {{"mod_wheel", Steinberg::Vst::kCtrlModWheel, 100.0 / 127.0},
                               {"aftertouch", Steinberg::Vst::kAfterTouch, 64.0 / 127.0}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const auto tag = played.instance->midiAssignment(0, c.controller);
        ASSERT_TRUE(tag);
        EXPECT_NEAR(played.instance->controller().getParamNormalized(*tag), c.expected, 1e-3);
    }
    const auto* resonance = played.instance->findParameter("Filter.Resonance");
    ASSERT_TRUE(resonance);
    auto& controller = played.instance->controller();
    EXPECT_EQ(
        played.instance->valueText(resonance->tag, controller.getParamNormalized(resonance->tag)),
        "40.0");
    EXPECT_NEAR(controller.getParamNormalized(6), 0.25, 1e-4);
}

// The built-in phrase through the real plug-in: a healthy level, nothing clipped, no clicks.
TEST_F(HostPlayback, DemoPhraseIsCleanAndLoudEnough)
{
    constexpr double kRate = 48000.0;
    const auto demo = Vantle::Host::demoPhrase(112.0);
    Played played;
    play(demo, kRate, 256, demo.endSeconds + 2.0, played);
    const auto report = Vantle::Tools::analyseSignal(played.left, kRate);
    EXPECT_EQ(report.nonFinite, 0);
    EXPECT_EQ(report.overFullScale, 0);
    EXPECT_LT(report.peakDb, -1.0);
    EXPECT_GT(report.rmsDb, -35.0);
    EXPECT_TRUE(report.clickSeconds.empty()) << "first click at " << report.clickSeconds.front();
}

} // namespace
