#pragma once

// The last effect of the engine: a stereo feedback delay. It owns one delay of
// the flat effects library, sizes its rings for the sample rate, turns the
// free or tempo-synced times into ring positions, and mixes the wet
// signal into the output in place with an equal-power dry/wet balance.

#include "audiocore/processor.h"
#include "dsp/pan_value.h"
#include "dsplib/dsplib.h"

#include <cstdint>
#include <memory>

namespace Tolvek::Components::Effect::Delay
{

// Rows of the stereo delay's parameter table.
enum ParameterIndex : std::uint32_t
{
    kDryWet = 0,   // -100 (dry) .. 100 (wet)
    kFeedback = 1, // read normalized, 0..1
    kActive = 2,
    kLeftTime = 3,  // normalized value read as 0..1 s while Sync is off
    kRightTime = 4, // likewise
    kLeftRate = 5,  // index into timedNoteValueTable, used while Sync is on
    kRightRate = 6,
    kSync = 7,
    kLoCut = 8, // Hz
    kHiCut = 9, // Hz
};

class Processor final : public AudioCore::Processor
{
public:
    // Ring length in samples: 240/79 s, one whole note at 79 BPM, so every
    // synced time up to a whole note fits from 79 BPM up. 0 for a rate that
    // is not positive.
    static std::uint64_t ringLength(float sampleRate) noexcept;

    Processor();
    ~Processor() override;

    // Binds, then creates the delay with its heads on the default times.
    // Throws std::bad_alloc when the delay cannot be created. [ui]
    void bind(AudioCore::ProcessorBinding binding) override;
    // Resizes the rings for the rate; times stay in seconds. Throws
    // std::bad_alloc, with rate and rings unchanged, when the new rings cannot
    // be allocated. [ui]
    void setSampleRate(float rate) override;
    bool process(AudioCore::EngineProcessData& data) noexcept override; // [audio]
    // Silent rings written from their start, heads on the times at the
    // default tempo, as bind and the rate leave them. [audio]
    void reset() noexcept override;

    // Hands both delay times and the feedback to the delay; the heads glide
    // to new times. [ui] and [audio]
    void updateTimes() noexcept;

    // True while runs are skipped: the input is silent and nothing left in
    // the rings is above the engine's silence level. [audio]
    bool tailEnded() const noexcept { return tailHasEnded; }

private:
    using DelayHandle = std::unique_ptr<StereoDelayState, decltype(&stereo_delay_destroy)>;

    float ringFraction(float seconds) const noexcept;
    void trackTail(bool inputSilent, float wetPeak, int numSamples) noexcept;

    Dsp::PanValue dryWet;
    static constexpr float kDefaultTempo = 120.f;
    float tempoBpm = kDefaultTempo; // BPM for synced times
    bool cleared = false;
    DelayHandle handle{nullptr, &stereo_delay_destroy};
    std::uint64_t ringLengthSamples = 0;
    // Consecutive silent-input samples whose echoes stayed below the silence
    // level; once they cover the ring, every slot holds only such echoes.
    std::uint64_t quietSamples = 0;
    bool tailHasEnded = true; // a new ring is silent
};

} // namespace Tolvek::Components::Effect::Delay
