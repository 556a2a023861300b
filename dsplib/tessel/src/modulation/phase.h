#pragma once

#include <cmath>
#include <cstdint>

namespace tessel
{

enum class SyncMode : std::uint8_t
{
    FreeRunning = 0, // rate in cycles per second
    TempoSync = 1,   // rate in cycles per quarter note at the set tempo
    ProjectSync = 2, // phase read from the host's musical position
};

// Phase clock for 0..1 cycles. The owner keeps the phase value and passes it
// in, so the clock holds settings only. Setters run per block; advance and
// advanceOneShot are real-time safe.
struct Phase
{
    static constexpr float kOneSixtieth = 1.f / 60.f;

    float freeRunFactor = 0.f;          // increment per sample in FreeRunning
    float noteLenWholeNotes = 0.03125f; // cycle length as a whole-note fraction
    float projectTime = 0.f;            // quarter notes into the current cycle
    float rate = 0.1f;                  // cycles per quarter note (per second when free)
    float sampleRateRecip = 1.f / 48000.f;
    float tempo = 120.f;           // BPM
    float tempoSyncedFactor = 0.f; // increment per sample in TempoSync
    SyncMode syncMode = SyncMode::ProjectSync;

    void setSampleRate(float sampleRate) noexcept
    {
        sampleRateRecip = 1.f / sampleRate;
        freeRunFactor = sampleRateRecip * rate;
        tempoSyncedFactor = tempo * kOneSixtieth * freeRunFactor;
    }

    void setTempo(float bpm) noexcept
    {
        tempo = bpm;
        tempoSyncedFactor = bpm * kOneSixtieth * freeRunFactor;
    }

    // Stores the rate only; the per-sample factors follow at the next
    // setSampleRate or setTempo. Unlike the engine's Dsp::Modulation::Phase,
    // which recomputes them here: the library's clocks run project-synced,
    // where only the rate counts, and keep the package's original behaviour.
    // A free or tempo-synced caller sets the rate before the sample rate and
    // the tempo, which both clocks agree on.
    void setRate(float cyclesPerUnit) noexcept { rate = cyclesPerUnit; }

    // Sets the cycle to `len` whole notes. A length that is not > 0 (or NaN) is
    // ignored and reported as false: a bad length must not stop the audio thread.
    bool setNoteLen(float len) noexcept
    {
        if (!(len > 0.f)) return false;
        noteLenWholeNotes = len;
        rate = noteLenToRate(len);
        return true;
    }

    // Cycles per quarter note for a cycle of `len` whole notes; 0 (a clock that
    // never moves) for a length that is not > 0.
    static float noteLenToRate(float len) noexcept { return len > 0.f ? 0.25f / len : 0.f; }

    float noteLen() const noexcept { return noteLenWholeNotes; }

    void setSyncMode(SyncMode mode) noexcept { syncMode = mode; }

    // Host position in quarter notes, folded into the current cycle in double
    // precision so long sessions keep their sub-sample resolution.
    void setProjectTime(double ppq) noexcept
    {
        projectTime =
            static_cast<float>(std::fmod(ppq, static_cast<double>(noteLenWholeNotes) * 4.0));
    }

    // Moves the phase n samples on; true when it wrapped past 1. In ProjectSync
    // the phase is the position within the cycle and n is not used.
    bool advance(float& phase, std::uint64_t n) const noexcept
    {
        switch (syncMode)
        {
        case SyncMode::FreeRunning:
            return wrapForward(phase, static_cast<float>(n) * freeRunFactor);
        case SyncMode::TempoSync:
            return wrapForward(phase, static_cast<float>(n) * tempoSyncedFactor);
        case SyncMode::ProjectSync:
        {
            const float next = projectTime * rate;
            const bool wrapped = phase > next;
            phase = next;
            return wrapped;
        }
        default: // an unknown mode stands still and only wraps
            return wrapForward(phase, 0.f);
        }
    }

    // Like advance, but the phase stops at exactly 1 and stays there; true once
    // it has reached 1.
    bool advanceOneShot(float& phase, std::uint64_t n) const noexcept
    {
        if (phase >= 1.f) return true;
        switch (syncMode)
        {
        case SyncMode::FreeRunning:
            return stopAtOne(phase, static_cast<float>(n) * freeRunFactor);
        case SyncMode::TempoSync:
            return stopAtOne(phase, static_cast<float>(n) * tempoSyncedFactor);
        case SyncMode::ProjectSync:
        {
            const float next = projectTime * rate;
            if (next < phase)
            {
                phase = 1.f;
                return true;
            }
            phase = next;
            return false;
        }
        default:
            return false;
        }
    }

private:
    static bool wrapForward(float& phase, float increment) noexcept
    {
        phase += increment;
        if (!(phase >= 1.f)) return false;
        phase = std::fmod(phase, 1.f);
        return true;
    }

    static bool stopAtOne(float& phase, float increment) noexcept
    {
        phase += increment;
        if (!(phase >= 1.f)) return false;
        phase = 1.f;
        return true;
    }
};

} // namespace tessel
