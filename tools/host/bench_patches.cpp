/*
 * Builds the performance for a named bench load. Each known name fills a Performance: "init" holds
 * one note, "automation" holds the same note and adds parameter sweeps, and "full" and "idle" set
 * the heavy patch at time 0 before sixteen notes. Every known name ends with finish() on the
 * performance before it is returned, and an unknown name returns null without building anything.
 */
#include "tools/host/bench_patches.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace Vantle::Host
{

namespace
{

// A patch entry as text. makeSchedule looks the name up and converts the value through the
// instance, so the value may be a number in the parameter's units or a list entry such as "On".
struct Setting
{
    const char* name;
    const char* value;
};

constexpr Setting kHeavyPatch[] = {
    {"Osc1.Density", "9"},
    {"Osc1.Spread", "35"},
    {"Osc1.Width", "80"},
    {"Osc2.Density", "9"},
    {"Osc2.Spread", "35"},
    {"Osc2.Width", "80"},
    {"Osc2.Pitch", "-12"},
    {"Noise.Active", "On"},
    {"Mixer.Noise", "30"},
    {"Filter.Type", "AnlgLP24"},
    {"Filter.Cutoff", "900"},
    {"Filter.Resonance", "40"},
    {"FilterEnv.Attack", "0.01"},
    {"FilterEnv.Decay", "0.8"},
    {"FilterEnv.Sustain", "30"},
    // Route 22, "ENVAMT": the filter envelope's depth on the cutoff.
    {"FiltEnv->Filter.Cutoff.Depth", "60"},
    {"AmpEnv.Release", "0.3"},
    {"Slot1.Source", "Lfo1"},
    {"Slot1.Target", "Filter.Cutoff"},
    {"Slot1.Depth", "30"},
    {"Slot2.Source", "Lfo2"},
    {"Slot2.Target", "Osc1.Pitch"},
    {"Slot2.Depth", "2"},
    {"Slot3.Source", "ModEnv"},
    {"Slot3.Target", "Osc2.Spread"},
    {"Slot3.Depth", "40"},
    {"Slot4.Source", "Velocity"},
    {"Slot4.Target", "Amp.VelAmt"},
    {"Slot4.Depth", "50"},
    {"Slot5.Source", "ModWheel"},
    {"Slot5.Target", "Filter.Reso"},
    {"Slot5.Depth", "20"},
    {"Slot6.Source", "KeyTrack"},
    {"Slot6.Target", "Mixer.O1:O2"},
    {"Slot6.Depth", "30"},
    {"Slot7.Source", "AfterTouch"},
    {"Slot7.Target", "Osc1.Width"},
    {"Slot7.Depth", "50"},
    {"Slot8.Source", "FilterEnv"},
    {"Slot8.Target", "Noise.Color"},
    {"Slot8.Depth", "40"},
    {"Lfo1.Rate", "3"},
    {"Lfo2.Rate", "5.5"},
    {"Distortion.Active", "On"},
    {"Distortion.Amount", "30"},
    {"StepSeq.Active", "On"},
    {"StereoDelay.Active", "On"},
    {"StereoDelay.FeedBack", "40"},
};

// Eight parameters of modules inside the voices and after them, each moved every four
// samples: 64 points per parameter in a 256-sample block.
constexpr const char* kSweptParameters[] = {
    "Filter.Cutoff", "Filter.Resonance", "Osc1.Spread",       "Osc2.Pitch",
    "Mixer.Noise",   "Lfo1.Rate",        "Distortion.Amount", "StereoDelay.FeedBack",
};
constexpr int32_t kSweepEverySamples = 4;

// Pitches rise in steps of three from 36: i = 0 gives 36 and i = 15 gives 36 + 45 = 81. All
// sixteen start together at kBenchNoteSeconds with velocity 0.8.
void sixteenNotes(Performance& p, double lengthSeconds)
{
    for (int i = 0; i < 16; ++i)
        p.note(kBenchNoteSeconds, lengthSeconds, static_cast<int16_t>(36 + 3 * i), 0.8f);
}

} // namespace

std::optional<Performance> benchPatch(std::string_view name)
{
    // Long enough never to end while measured.
    constexpr double kHeld = 1.0e6;
    // Starts empty and gains events only in the branches below.
    Performance p;
    if (name == "init")
    {
        p.note(kBenchNoteSeconds, kHeld, 64, 0.8f);
    }
    else if (name == "automation")
    {
        p.note(kBenchNoteSeconds, kHeld, 64, 0.8f);
        // Each parameter gets its own period, 0.5 + 0.1 * i seconds: 0.5 s for Filter.Cutoff and
        // 1.2 s for StereoDelay.FeedBack. At 48000 Hz, makeSchedule turns these into 24000 and
        // 57600 samples.
        for (std::size_t i = 0; i < std::size(kSweptParameters); ++i)
            p.sweep(kSweptParameters[i], kSweepEverySamples, 0.5 + 0.1 * static_cast<double>(i));
    }
    else if (name == "full" || name == "idle")
    {
        // All settings sit at time 0, before the notes at kBenchNoteSeconds.
        for (const Setting& s : kHeavyPatch)
            p.parameter(0.0, s.name, s.value);
        // For "idle" the length is 0.5 - 0.01 = 0.49 s, so every note ends at
        // kBenchReleaseSeconds.
        sixteenNotes(p, name == "full" ? kHeld : kBenchReleaseSeconds - kBenchNoteSeconds);
    }
    else
    {
        return std::nullopt;
    }
    p.finish();
    return p;
}

} // namespace Vantle::Host
