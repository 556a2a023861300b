#pragma once

// What the host plays, in seconds and in the words of a MIDI file or a DAW's track, before
// any plug-in is involved: notes, MIDI controllers (still to be mapped through the
// plug-in's IMidiMapping), parameter automation by name, and the tempo map.

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantle::Host
{

struct PerformanceEvent
{
    enum class Kind
    {
        NoteOn,
        NoteOff,
        PolyPressure, // value 0..1
        Controller,   // controller: a VST3 controller number (CC 0..127, kAfterTouch, kPitchBend)
        Parameter,    // parameter: a host parameter by name or tag; text: its value as shown
    };

    double seconds = 0.0;
    Kind kind = Kind::NoteOn;
    int16_t channel = 0;
    int16_t pitch = 0;
    float velocity = 0.f;
    int32_t controller = 0;
    double value = 0.0; // normalized controller value 0..1
    std::string parameter;
    std::string text;
};

// The tempo and time signature from a moment on. Bars are counted from the signature's
// first downbeat.
struct TempoChange
{
    double seconds = 0.0;
    double quarterNotes = 0.0;
    double bpm = 120.0;
    int32_t numerator = 4;
    int32_t denominator = 4;
    double signatureStartQuarterNotes = 0.0;
};

// Automation that never ends: a parameter by name or tag moved every everySamples samples
// along a triangle from 0 to 1 and back over periodSeconds, as a host plays a drawn curve.
struct Sweep
{
    std::string parameter;
    int32_t everySamples = 1;
    double periodSeconds = 1.0;
};

struct Performance
{
    std::vector<PerformanceEvent> events; // in time order
    std::vector<Sweep> sweeps;
    std::vector<TempoChange> tempo; // in time order, the first at 0 s
    double endSeconds = 0.0;        // the last event, or the file's end if later

    // Helpers for building one in code.
    void note(double seconds, double lengthSeconds, int16_t pitch, float velocity,
              int16_t channel = 0);
    void controller(double seconds, int32_t number, double value, int16_t channel = 0);
    void parameter(double seconds, std::string name, std::string text);
    void sweep(std::string name, int32_t everySamples, double periodSeconds);
    // Sorts events by time, keeping the order of events at the same time.
    void finish();
};

// The tempo map's state at a moment.
struct MusicalTime
{
    double quarterNotes = 0.0;
    double barStartQuarterNotes = 0.0;
    const TempoChange* tempo = nullptr;
};
MusicalTime musicalTimeAt(const std::vector<TempoChange>& tempo, double seconds);

// One tempo throughout, in 4/4.
std::vector<TempoChange> steadyTempo(double bpm);

} // namespace Vantle::Host
