#pragma once

// Phase increments for a modulator in three sync modes: free running (rate in Hz), tempo
// synced (rate in cycles per quarter note at the host tempo) and project synced (the phase is
// read off the host's musical position). The phase value itself belongs to the caller.

#include <cstdint>

namespace Tolvek::Dsp::Modulation
{

class Phase
{
public:
    enum SyncMode : int32_t
    {
        FreeRunning = 0,
        TempoSync = 1,
        ProjectSync = 2,
    };

    Phase() noexcept = default;

    // [audio] Cycles per second (free running) or per quarter note (synced).
    void setRate(float rate) noexcept
    {
        cyclesPerUnit = rate;
        updateIncrements();
    }

    // [audio]
    void setSampleRate(float fs) noexcept
    {
        sampleRateRecip = 1.f / fs;
        updateIncrements();
    }

    // [audio] Beats per minute.
    void setTempo(float bpm) noexcept
    {
        tempoBpm = bpm;
        tempoStep = bpm * kOneSixtieth * freeRunStep;
    }

    // [audio] Any value is stored; modes other than 0..2 only wrap the phase.
    void setSyncMode(int32_t mode) noexcept { currentMode = mode; }

    // [audio] Cycle length as a fraction of a whole note; sets the rate to 0.25 / len. A length
    // that is not greater than 0 would make the rate infinite and the phase NaN for good, so
    // it is ignored.
    void setNoteLen(float len) noexcept
    {
        if (!(len > 0.f)) return;
        noteLenWholeNotes = len;
        cyclesPerUnit = noteLenToRate(len);
        updateIncrements();
    }

    // Cycles per quarter note for a note length (a fraction of a whole note); 0, a clock that
    // stands still, for a length that is not > 0, where 0.25 / len would be infinite or NaN.
    static float noteLenToRate(float len) noexcept { return len > 0.f ? 0.25f / len : 0.f; }

    // [audio] Host position in quarter notes; keeps the position within the current cycle.
    void setProjectTime(double ppq) noexcept;

    // [audio] Advances phase by n samples; true when it wrapped past 1.
    bool advance(float& phase, int32_t n) noexcept;

    // [audio] As advance, but the phase holds at 1 once it gets there; true from then on.
    bool advanceOneShot(float& phase, int32_t n) noexcept;

    float rate() const noexcept { return cyclesPerUnit; }
    float tempo() const noexcept { return tempoBpm; }
    float noteLen() const noexcept { return noteLenWholeNotes; }
    float projectTime() const noexcept { return projectQuarters; }
    int32_t syncMode() const noexcept { return currentMode; }
    float freeRunIncrement() const noexcept { return freeRunStep; }
    float tempoIncrement() const noexcept { return tempoStep; }

private:
    // Single-precision 1/60.
    static constexpr float kOneSixtieth = 0.016666668f;

    void updateIncrements() noexcept
    {
        freeRunStep = cyclesPerUnit * sampleRateRecip;
        tempoStep = tempoBpm * kOneSixtieth * freeRunStep;
    }

    // Per-sample step of the running modes; project sync follows the host instead, and an
    // unknown mode stands still.
    float increment() const noexcept
    {
        return currentMode == FreeRunning ? freeRunStep
               : currentMode == TempoSync ? tempoStep
                                          : 0.f;
    }

    float cyclesPerUnit = 8.f;
    float tempoBpm = 120.f;
    float sampleRateRecip = 1.f / 44100.f;
    float projectQuarters = 0.f;
    int32_t currentMode = TempoSync;
    float freeRunStep = 8.f / 44100.f;
    float tempoStep = 120.f * kOneSixtieth * (8.f / 44100.f);
    float noteLenWholeNotes = 1.f / 32.f;
};

} // namespace Tolvek::Dsp::Modulation
