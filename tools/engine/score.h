#pragma once

// A small text score for the engine, one event per line, times in beats (quarter notes):
//
//   # comment (a "#" that begins a word, also after an event)
//   <beat> note <pitch> <velocity 1..127> <length in beats>
//   <beat> set <Module.Parameter> <value>
//   <beat> ramp <Module.Parameter> <from> <to> <length in beats>
//   <beat> sustain on|off
//   <beat> tempo <beats per minute>
//
// Pitches are MIDI numbers or names with the octave of middle C = C4 = 60 (E4 = 64, F#3,
// Bb2). Values are in the parameter's own units or one of its list entries (see
// parameter_directory.h): "0 set Filter.Type AnlgLP24", "8 set Filter.Cutoff 1200". A ramp
// moves the normalized value in steps of 1/32 beat. Beats become frames through the tempo in
// force, 120 until the first tempo line.

#include "tools/engine/engine_event.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vantle::Tools
{

struct Score
{
    std::vector<EngineEvent> events; // ordered by frame
    int64_t lastFrame = 0;           // frame of the last event
};

struct ScoreResult
{
    Score score;
    int32_t errorLine = 0; // 1-based; 0 when the score parsed
    std::string error;
    bool ok() const noexcept { return error.empty(); }
};

ScoreResult parseScore(std::string_view text, double hostRate);

// MIDI pitch of a number or a note name; -1 when the text is neither or lies outside 0..127.
int32_t parsePitch(std::string_view text);

} // namespace Vantle::Tools
