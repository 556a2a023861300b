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
        rate_ = rate;
        updateIncrements();
    }

    // [audio]
    void setSampleRate(float fs) noexcept
    {
        sampleRateRecip_ = 1.f / fs;
        updateIncrements();
    }

    // [audio] Beats per minute.
    void setTempo(float bpm) noexcept
    {
        tempo_ = bpm;
        tempoIncrement_ = bpm * kOneSixtieth * freeRunIncrement_;
    }

    // [audio] Any value is stored; modes other than 0..2 only wrap the phase.
    void setSyncMode(int32_t mode) noexcept { syncMode_ = mode; }

    // [audio] Cycle length as a fraction of a whole note; sets the rate to 0.25 / len. A length
    // that is not greater than 0 would make the rate infinite and the phase NaN for good, so
    // it is ignored.
    void setNoteLen(float len) noexcept
    {
        if (!(len > 0.f)) return;
        noteLen_ = len;
        rate_ = noteLenToRate(len);
        updateIncrements();
    }

    // Cycles per quarter note for a note length (a fraction of a whole note).
    static float noteLenToRate(float len) noexcept { return 0.25f / len; }

    // [audio] Host position in quarter notes; keeps the position within the current cycle.
    void setProjectTime(double ppq) noexcept;

    // [audio] Advances phase by n samples; true when it wrapped past 1.
    bool advance(float& phase, int32_t n) noexcept;

    // [audio] As advance, but the phase holds at 1 once it gets there; true from then on.
    bool advanceOneShot(float& phase, int32_t n) noexcept;

    float rate() const noexcept { return rate_; }
    float tempo() const noexcept { return tempo_; }
    float noteLen() const noexcept { return noteLen_; }
    float projectTime() const noexcept { return projectTime_; }
    int32_t syncMode() const noexcept { return syncMode_; }
    float freeRunIncrement() const noexcept { return freeRunIncrement_; }
    float tempoIncrement() const noexcept { return tempoIncrement_; }

private:
    // Single-precision 1/60.
    static constexpr float kOneSixtieth = 0.016666668f;

    void updateIncrements() noexcept
    {
        freeRunIncrement_ = rate_ * sampleRateRecip_;
        tempoIncrement_ = tempo_ * kOneSixtieth * freeRunIncrement_;
    }

    // Per-sample step of the running modes; project sync follows the host instead, and an
    // unknown mode stands still.
    float increment() const noexcept
    {
        return syncMode_ == FreeRunning ? freeRunIncrement_
               : syncMode_ == TempoSync ? tempoIncrement_
                                        : 0.f;
    }

    float rate_ = 8.f;
    float tempo_ = 120.f;
    float sampleRateRecip_ = 1.f / 44100.f;
    float projectTime_ = 0.f;
    int32_t syncMode_ = TempoSync;
    float freeRunIncrement_ = 8.f / 44100.f;
    float tempoIncrement_ = 120.f * kOneSixtieth * (8.f / 44100.f);
    float noteLen_ = 1.f / 32.f;
};

} // namespace Tolvek::Dsp::Modulation
