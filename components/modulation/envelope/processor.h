#pragma once

// An ADSR envelope ("Envelope": AmpEnv, FilterEnv, ModEnv). Writes its level once per run to
// its source pin, the value at the start of the run; the matrix carries it on. Stage times are
// free in seconds or, with Sync latched at note-on, note lengths at the host tempo.
//
// Threads: bind on the UI thread; the rest on the audio thread, noexcept and allocation-free.
// It touches no audio and has no children.

#include "audiocore/processor.h"
#include "components/note_value_table.h"
#include "dsp/modulation/adsr.h"

#include <cstdint>

namespace Tolvek::Components::Modulation::Envelope
{

// Indices into the Envelope component's parameters.
enum ParameterIndex : uint32_t
{
    kAttackParam = 0,      // plain seconds, free times
    kDecayParam = 1,       // plain seconds, free times
    kSustainParam = 2,     // normalized level, always
    kReleaseParam = 3,     // plain seconds, free times
    kSyncParam = 4,        // normalized > 0 at note-on: synced times for that note
    kAttackNoteParam = 5,  // plain index into noteValueTable, synced times
    kDecayNoteParam = 6,   // the same
    kReleaseNoteParam = 7, // the same
};

class Processor final : public AudioCore::Processor
{
public:
    // Before the host reports a tempo.
    static constexpr float kDefaultTempo = 120.f;

    Processor() = default;
    ~Processor() override;

    void bind(AudioCore::ProcessorBinding binding) override;
    // [audio] Idle at level 0, no latched Sync, the default tempo.
    void reset() noexcept override;
    bool process(AudioCore::EngineProcessData& data) noexcept override;
    using AudioCore::Processor::noteOn;
    // Restarts the attack from 0 whatever stage runs; latches Sync. Velocity is not used.
    bool noteOn(float noteKey, float noteVelocity) noexcept override;
    // Releases from the level reached.
    bool noteOff(float noteReleaseVelocity) noexcept override;

    float tempo() const noexcept { return tempoBpm; }
    bool synced() const noexcept { return sync; }
    const Dsp::Modulation::Adsr& stages() const noexcept { return adsr; }

private:
    // Seconds of the note-value list entry at the current tempo.
    float noteSeconds(uint32_t param, float secondsPerWholeNote) const noexcept;

    float tempoBpm = kDefaultTempo;
    bool sync = false;
    Dsp::Modulation::Adsr adsr;
    float time = 0.f; // seconds since the last note-on or note-off
};

} // namespace Tolvek::Components::Modulation::Envelope
