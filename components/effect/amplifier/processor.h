#pragma once

// The voice amplifier ("Amplifier"): multiplies the voice's two output channels in place by
// the volume (dB knob times the volume pin) and an equal-power pan (knob plus pan pin). Both
// channel gains glide to each new value over 1 ms, per sample, so neither the envelope's
// steps (one per run) nor a knob jump clicks.
//
// Silence flags, the contract the voice master frees voices by:
//   - the amplifier writes silenceFlags = 0 on output bus 0 in every run where the gate is on
//     (even at zero gain) or either channel gain is above 0 after the run;
//   - otherwise it leaves silenceFlags exactly as it found them.
// The voice master sets the flags of a released voice's buffer to a non-zero value before
// rendering it; if they are unchanged afterwards, the voice has gone silent and may be freed.
// With the gate off that is the first run that ends with both gains at exactly 0: once the
// volume pin (the amplitude envelope) has reached 0 and the 1 ms glides have followed it. The
// glides land on their target exactly, so the release always ends.
//
// Threads: bind and setSampleRate on the UI thread; the rest on the audio thread, noexcept and
// allocation-free.

#include "audiocore/processor.h"
#include "components/smoothed_value.h"
#include "dsp/pan_value.h"

#include <cstdint>

namespace Tolvek::Components::Effect::Amplifier
{

// Indices into the Amp component's parameters.
enum ParameterIndex : uint32_t
{
    kVolumeParam = 0, // plain dB, -96..0
    kPanParam = 1,    // plain percent, -100 (left) .. 100 (right)
};

class Processor final : public AudioCore::Processor
{
public:
    // Length of a gain glide.
    static constexpr float kRampSeconds = 0.001f;

    Processor() = default;
    ~Processor() override;

    void bind(AudioCore::ProcessorBinding binding) override;
    // Glides last 1 ms at the voice rate (96 samples at 96000 Hz).
    void setSampleRate(float rate) override;
    // [audio] Both gains back at 0 gliding to the knobs, pins at rest, as bind and the rate
    // leave them.
    void reset() noexcept override;
    bool process(AudioCore::EngineProcessData& data) noexcept override;
    using AudioCore::Processor::noteOn;
    // Refreshes the gain targets; the glides keep their values, so a new note fades in from
    // the gain the voice had.
    bool noteOn(float noteKey, float noteVelocity) noexcept override;

    const SmoothedValue& leftGain() const noexcept { return leftRamp; }
    const SmoothedValue& rightGain() const noexcept { return rightRamp; }

private:
    void updateGains() noexcept;
    void setRampSteps() noexcept;

    SmoothedValue rightRamp;
    SmoothedValue leftRamp;
    Dsp::PanValue panLaw;
    float panPinValue = 1.f;
    float volumePinValue = 1.f;
};

} // namespace Tolvek::Components::Effect::Amplifier
