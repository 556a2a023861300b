#pragma once

// One thing that happens to the engine at a host sample position: a note, a parameter change
// by its host tag, or a new tempo. A score is a list of these; the runner delivers each one at
// its frame, the way the plug-in delivers host events and parameter points.

#include "parameter/component_ids.h"

#include <cstdint>

namespace Vantle::Tools
{

struct EngineEvent
{
    enum class Kind : uint8_t
    {
        NoteOn,
        NoteOff,
        Parameter,
        Tempo,
    };

    // The voice master's Sustain parameter is the sustain pedal.
    static constexpr int32_t kSustainTag =
        Tolvek::Parameter::makeTag(2, Tolvek::Parameter::ComponentId::kVoice);

    int64_t frame = 0; // host sample position at which it takes effect
    Kind kind = Kind::NoteOn;
    int16_t pitch = 0;    // MIDI pitch, 64 = E4 = 329.63 Hz
    int16_t channel = 0;  // event channel 0..15
    int32_t noteId = -1;  // -1 when the host gives none
    float velocity = 0.f; // note-on 0..1 (0 acts as a note-off); note-off: release velocity
    int32_t tag = 0;      // parameter: (index << 16) | module id
    float value = 0.f;    // parameter: normalized 0..1
    double tempo = 0.0;   // tempo: beats per minute

    static constexpr EngineEvent noteOn(int64_t frame, int16_t pitch, float velocity,
                                        int32_t noteId = -1, int16_t channel = 0) noexcept
    {
        EngineEvent e;
        e.frame = frame;
        e.kind = Kind::NoteOn;
        e.pitch = pitch;
        e.velocity = velocity;
        e.noteId = noteId;
        e.channel = channel;
        return e;
    }

    static constexpr EngineEvent noteOff(int64_t frame, int16_t pitch, int32_t noteId = -1,
                                         int16_t channel = 0) noexcept
    {
        EngineEvent e;
        e.frame = frame;
        e.kind = Kind::NoteOff;
        e.pitch = pitch;
        e.noteId = noteId;
        e.channel = channel;
        return e;
    }

    static constexpr EngineEvent parameter(int64_t frame, int32_t tag, float normalized) noexcept
    {
        EngineEvent e;
        e.frame = frame;
        e.kind = Kind::Parameter;
        e.tag = tag;
        e.value = normalized;
        return e;
    }

    static constexpr EngineEvent sustain(int64_t frame, bool down) noexcept
    {
        return parameter(frame, kSustainTag, down ? 1.f : 0.f);
    }

    static constexpr EngineEvent tempoChange(int64_t frame, double bpm) noexcept
    {
        EngineEvent e;
        e.frame = frame;
        e.kind = Kind::Tempo;
        e.tempo = bpm;
        return e;
    }
};

} // namespace Vantle::Tools
