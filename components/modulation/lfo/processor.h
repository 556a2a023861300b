#pragma once

// A low-frequency oscillator ("Lfo": Lfo1, Lfo2). Writes one bipolar value per run to its
// source pin, the wave at the phase the run starts with. The rate is free in Hz or a note
// length at the host tempo (or read off the host's musical position), both modulatable.
//
// Time is measured by the running sample position, not by calls: a voice that is not rendered
// is not called, and its LFO jumps ahead by the samples it missed, so LFOs keep running between
// notes unless Trigger restarts them.
//
// Threads: bind and setSampleRate on the UI thread; the rest on the audio thread, noexcept and
// allocation-free. It touches no audio and has no children.

#include "audiocore/processor.h"
#include "components/note_value_table.h"
#include "dsp/frequency_range.h"
#include "dsp/modulation/phase.h"

#include <array>
#include <cstdint>

namespace Tolvek::Components::Modulation::Lfo
{

// Indices into the Lfo component's parameters. SyncMode (3) is not read: Sync picks the mode.
enum ParameterIndex : uint32_t
{
    kRateParam = 0,     // plain Hz, free mode
    kWaveParam = 1,     // plain index into Wave
    kPhaseParam = 2,    // plain start phase at a triggered note-on
    kRateNoteParam = 4, // plain index of the reversed note list (0 "4" ... 20 "1/64T")
    kTriggerParam = 5,  // plain; not 0 restarts the phase at note-on
    kSyncParam = 6,     // plain; 0 free, 1 tempo synced, 2 project synced
};

enum Wave : int32_t
{
    kSine = 0,
    kTriangle = 1,
    kSquare = 2,
    kRamp = 3, // rising
    kSaw = 4,  // falling
    kSampleAndHold = 5,
};

// Cycle lengths in whole notes, shortest first ("1/64T" ... "4").
inline constexpr const std::array<float, 21>& lfoNoteTable = timedNoteValueTable;

// Wave value at phase p (0 <= p < 1); 0 for a wave outside the list. S&H reads held.
float waveValue(int32_t wave, float p, float held) noexcept;

class Processor final : public AudioCore::Processor
{
public:
    static constexpr float kMinRateHz = 0.01f;
    static constexpr float kMaxRateHz = 30.f;

    Processor();
    ~Processor() override;

    void bind(AudioCore::ProcessorBinding binding) override;
    // The voice rate.
    void setSampleRate(float rate) override;
    // [audio] Phase, held value, pins and clock as a new LFO's at the current rate.
    void reset() noexcept override;
    bool process(AudioCore::EngineProcessData& data) noexcept override;
    using AudioCore::Processor::noteOn;
    // With Trigger on, the phase restarts at the Phase parameter from the note-on position.
    bool noteOn(float noteKey, float noteVelocity) noexcept override;

    float phase() const noexcept { return phaseValue; }
    float heldValue() const noexcept { return heldSample; }
    const Dsp::Modulation::Phase& phaseState() const noexcept { return clock; }

private:
    // A clock that stands still (rate 0, free running) until a run sets it up.
    void stopClock() noexcept;
    // Rate, tempo and project time for this run.
    void updatePhaseState(const Steinberg::Vst::ProcessContext& context) noexcept;

    float heldSample = 0.f;
    float ratePinValue = 1.f;
    float rateNotePinValue = 0.f;
    int64_t lastPosition = 0;
    float phaseValue = 0.f;
    Dsp::Modulation::Phase clock;
    Dsp::FrequencyRange rateRange;
};

} // namespace Tolvek::Components::Modulation::Lfo
