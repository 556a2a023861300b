/*
 * Builds and reads a Performance: the builder methods append events and sweeps unsorted, finish
 * orders the events by time and fills in a default tempo map, and musicalTimeAt turns seconds into
 * quarter notes and a bar start against that map.
 */
#include "tools/host/performance.h"

#include <algorithm>
#include <cmath>

namespace Vantle::Host
{

void Performance::note(double seconds, double lengthSeconds, int16_t pitch, float velocity,
                       int16_t channel)
{
    PerformanceEvent on;
    on.seconds = seconds;
    on.kind = PerformanceEvent::Kind::NoteOn;
    on.channel = channel;
    on.pitch = pitch;
    on.velocity = velocity;
    // The note-off copies channel and pitch from the note-on, so the pair always matches; it lands
    // lengthSeconds later, and finish puts both in order.
    PerformanceEvent off = on;
    off.seconds = seconds + lengthSeconds;
    off.kind = PerformanceEvent::Kind::NoteOff;
    off.velocity = 0.f;
    events.push_back(on);
    events.push_back(off);
}

void Performance::controller(double seconds, int32_t number, double value, int16_t channel)
{
    PerformanceEvent e;
    e.seconds = seconds;
    e.kind = PerformanceEvent::Kind::Controller;
    e.channel = channel;
    e.controller = number;
    e.value = value;
    events.push_back(e);
}

void Performance::parameter(double seconds, std::string name, std::string text)
{
    PerformanceEvent e;
    e.seconds = seconds;
    e.kind = PerformanceEvent::Kind::Parameter;
    e.parameter = std::move(name);
    e.text = std::move(text);
    events.push_back(std::move(e));
}

void Performance::sweep(std::string name, int32_t everySamples, double periodSeconds)
{
    // An everySamples of 0 or less becomes 1.
    sweeps.push_back({std::move(name), std::max(everySamples, int32_t{1}), periodSeconds});
}

void Performance::finish()
{
    std::stable_sort(events.begin(), events.end(),
                     [](const PerformanceEvent& a, const PerformanceEvent& b)
                     { return a.seconds < b.seconds; });
    // endSeconds is never lowered here, only raised to the last event's time.
    endSeconds = std::max(endSeconds, events.empty() ? 0.0 : events.back().seconds);
    if (tempo.empty()) tempo = steadyTempo(120.0);
}

MusicalTime musicalTimeAt(const std::vector<TempoChange>& tempo, double seconds)
{
    MusicalTime time;
    if (tempo.empty()) return time;
    // Finds the last change at or before seconds, using the first change for earlier times. At 120
    // bpm in 4/4 from 0 s, 3 s gives 6 quarter notes, bars of 4, and a bar start at 4.
    const auto after =
        std::upper_bound(tempo.begin(), tempo.end(), seconds,
                         [](double s, const TempoChange& change) { return s < change.seconds; });
    const TempoChange& change = after == tempo.begin() ? tempo.front() : *(after - 1);
    time.tempo = &change;
    time.quarterNotes = change.quarterNotes + (seconds - change.seconds) * change.bpm / 60.0;
    // A denominator below 1 is taken as 1 to keep the division defined.
    const double barLength = 4.0 * change.numerator / std::max(change.denominator, int32_t{1});
    const double sinceSignature = time.quarterNotes - change.signatureStartQuarterNotes;
    time.barStartQuarterNotes =
        change.signatureStartQuarterNotes + std::floor(sinceSignature / barLength) * barLength;
    return time;
}

std::vector<TempoChange> steadyTempo(double bpm)
{
    TempoChange change;
    change.bpm = bpm;
    return {change};
}

} // namespace Vantle::Host
