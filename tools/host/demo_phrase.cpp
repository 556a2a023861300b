#include "tools/host/demo_phrase.h"

#include <cmath>
#include <string>

namespace Vantle::Host
{

namespace
{

struct Setting
{
    const char* name;
    const char* value;
};

// Two saws an octave apart, three unison voices on Osc1 and a resonant ladder low-pass.
constexpr Setting kPatch[] = {
    {"Amp.Volume", "-10"},
    {"Osc1.Density", "3"},
    {"Osc1.Spread", "14"},
    {"Osc1.Width", "80"},
    {"Osc2.Pitch", "-12"},
    {"Mixer.O1:O2", "60:40"},
    {"Filter.Type", "AnlgLP24"},
    {"Filter.Cutoff", "400"},
    {"Filter.Resonance", "30"},
    {"AmpEnv.Attack", "0.03"},
    {"AmpEnv.Decay", "0.6"},
    {"AmpEnv.Sustain", "70"},
    {"AmpEnv.Release", "0.4"},
    {"Distortion.Active", "On"},
    {"Distortion.Amount", "12"},
    {"StereoDelay.Active", "On"},
    {"StereoDelay.Dry/Wet", "70:30"},
    {"StereoDelay.FeedBack", "35"},
    {"StereoDelay.L-Rate", "1/8D"},
    {"StereoDelay.R-Rate", "1/4"},
    {"StereoDelay.HiCut", "5000"},
    {"StepSeq.Speed", "1/16"},
    {"StepSeq.FadeIn", "1/16"},
};

struct Note
{
    double beat;
    double beats;
    int16_t key;
    int velocity; // MIDI 1..127
};

// Am, F, C, G, a bar each; then the lead over the last two bars.
constexpr Note kNotes[] = {
    {0, 4, 45, 80},
    {0, 4, 52, 70},
    {0, 4, 57, 70},
    {0, 4, 60, 70},
    {4, 4, 41, 80},
    {4, 4, 48, 70},
    {4, 4, 57, 70},
    {4, 4, 60, 70},
    {8, 4, 48, 80},
    {8, 4, 55, 70},
    {8, 4, 60, 70},
    {8, 4, 64, 70},
    {12, 4, 43, 80},
    {12, 4, 50, 70},
    {12, 4, 59, 70},
    {12, 4, 62, 70},
    {8, 0.5, 76, 100},
    {8.5, 0.5, 74, 90},
    {9, 0.5, 72, 95},
    {9.5, 0.5, 71, 90},
    {10, 1, 72, 100},
    {11, 1, 69, 90},
    {12, 0.5, 71, 100},
    {12.5, 0.5, 72, 90},
    {13, 1, 74, 95},
    {14, 1.5, 79, 100},
    {15.5, 0.5, 78, 90},
    // A short final chord that rings on while the pedal is down.
    {16, 0.5, 45, 85},
    {16, 0.5, 52, 75},
    {16, 0.5, 57, 75},
    {16, 0.5, 60, 75},
    {16, 0.5, 76, 95},
};

// Host automation of the cutoff, a point every 20 ms as a DAW's lane sends it.
void cutoffRamp(Performance& p, double startSeconds, double lengthSeconds, double fromHz,
                double toHz)
{
    constexpr double kStep = 0.02;
    for (double t = 0.0; t <= lengthSeconds + 1e-9; t += kStep)
    {
        const double hz = fromHz * std::pow(toHz / fromHz, t / lengthSeconds);
        p.parameter(startSeconds + t, "Filter.Cutoff", std::to_string(hz));
    }
}

} // namespace

Performance demoPhrase(double bpm)
{
    const double beat = 60.0 / bpm;
    Performance p;
    p.tempo = steadyTempo(bpm);
    for (const Setting& s : kPatch)
        p.parameter(0.0, s.name, s.value);
    for (const Note& n : kNotes)
        p.note(n.beat * beat, n.beats * beat, n.key, static_cast<float>(n.velocity) / 127.f);

    // The cutoff opens over the first two chords and closes over the last two.
    cutoffRamp(p, 0.0, 8 * beat, 400.0, 4000.0);
    cutoffRamp(p, 8 * beat, 8 * beat, 4000.0, 900.0);

    // A bar of trance gate on the G chord. It goes off inside an open step: switched while
    // closed it would jump to the dry level with a click.
    p.parameter(12 * beat, "StepSeq.Active", "On");
    p.parameter(15.625 * beat, "StepSeq.Active", "Off");

    // Sustain pedal as a MIDI controller, so it takes the plug-in's own mapping.
    p.controller(16 * beat, 64, 1.0);
    p.controller(20 * beat, 64, 0.0);
    p.finish();
    return p;
}

} // namespace Vantle::Host
