/*
 * Scales a stereo output by gains built from the volume and pan parameters and from their
 * modulation pins, and glides toward those gains with one SmoothedValue ramp per channel. process
 * reads both pins from the dock and sets new ramp targets before it applies the ramps. bind,
 * noteOn and reset recompute the targets too. setSampleRate and reset set the ramp length from
 * kRampSeconds, so the glide takes the same time at any rate.
 */
#include "components/effect/amplifier/processor.h"

#include "audiocore/component.h"
#include "components/modulation/pin_lists.h"
#include "components/target_value.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Components::Effect::Amplifier
{

namespace
{

// Multiplies n samples by the ramp's gain, advancing it per sample while it glides. A missing
// channel still advances the ramp, so the glide keeps time.
void applyGainRamp(float* samples, SmoothedValue& ramp, int32_t n) noexcept
{
    // i carries over between the loops. With n = 32 and 10 steps left, samples 0 to 9 each get a
    // newly advanced gain and samples 10 to 31 get ramp.current.
    int32_t i = 0;
    for (; i < n && !ramp.settled(); ++i)
    {
        const float gain = ramp.advance();
        if (samples) samples[i] *= gain;
    }
    if (!samples) return;
    const float gain = ramp.current;
    for (; i < n; ++i)
        samples[i] *= gain;
}

} // namespace

Processor::~Processor() = default;

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    binding.pins = Modulation::makePinList(Modulation::kAmplifierPins);
    AudioCore::Processor::bind(std::move(binding));
    updateGains();
}

void Processor::setSampleRate(float rate)
{
    AudioCore::Processor::setSampleRate(rate);
    setRampSteps();
}

void Processor::setRampSteps() noexcept
{
    // The step count is seconds times rate, truncated toward zero.
    const auto steps = static_cast<int32_t>(kRampSeconds * sampleRate);
    leftRamp.setSteps(steps);
    rightRamp.setSteps(steps);
}

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    // Reassigning the ramps drops their step counts and targets. updateGains and setRampSteps
    // below set them again.
    leftRamp = SmoothedValue{};
    rightRamp = SmoothedValue{};
    panLaw = Dsp::PanValue{};
    panPinValue = 1.f;
    volumePinValue = 1.f;
    updateGains();
    setRampSteps();
}

bool Processor::noteOn(float noteKey, float noteVelocity) noexcept
{
    AudioCore::Processor::noteOn(noteKey, noteVelocity);
    updateGains();
    return true;
}

void Processor::updateGains() noexcept
{
    if (!component) return;
    // The converter's normalized value is the linear gain of the clamped dB value.
    const float gain =
        Parameter::volumeDbConverter().toNormalized(component->plainValue(kVolumeParam)) *
        volumePinValue;
    const Dsp::PanValue::Gains pan =
        panLaw.setValue(component->plainValue(kPanParam) * 0.01f + panPinValue);
    leftRamp.setTarget(pan.a * gain);
    rightRamp.setTarget(pan.b * gain);
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    volumePinValue = targetValue(dock, Modulation::AmplifierPin::kVolume, 1.f);
    panPinValue = targetValue(dock, Modulation::AmplifierPin::kPan, 0.f);
    updateGains();

    Steinberg::Vst::AudioBusBuffers* bus =
        data.numOutputs > 0 && data.outputs ? &data.outputs[0] : nullptr;
    // Gains are applied only when at least two channels exist. Otherwise both ramps still advance
    // by numSamples with nothing written.
    float* const* channels = bus && bus->numChannels >= 2 ? bus->channelBuffers32 : nullptr;
    applyGainRamp(channels ? channels[0] : nullptr, leftRamp, data.numSamples);
    applyGainRamp(channels ? channels[1] : nullptr, rightRamp, data.numSamples);

    // This only clears the flags. When the gate is closed and both gains are zero, the flags left
    // by earlier stages stay as they are.
    if (bus && (gate != 0 || leftRamp.current + rightRamp.current > 0.f)) bus->silenceFlags = 0;
    return true;
}

} // namespace Tolvek::Components::Effect::Amplifier
