/*
 * Renders the noise source for one run. It reserves the run's share of the process-wide seed, then
 * fills 64-sample blocks with white noise, passes each block through the colour bank, scales it by
 * the gain and adds it into both output channels. The colour target (parameter plus pin) is
 * clamped and smoothed, and the bank is retuned only when that target moves. noteOn snaps the
 * colour to the parameter and clears the bank.
 */
#include "components/generator/noise/processor.h"

#include "audiocore/bus_channel.h"
#include "audiocore/component.h"
#include "components/generator/noise/noise_seed.h"
#include "components/modulation/pin_lists.h"
#include "components/target_value.h"
#include "dsp/scalar_math.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Tolvek::Components::Generator::Noise
{

namespace Pin = Modulation::NoisePin;

float Processor::plain(uint32_t index) const noexcept
{
    // With no bound component every parameter reads 0, so Volume is 0 and process returns before
    // drawing any noise.
    return component ? component->plainValue(index) : 0.f;
}

float Processor::normalized(uint32_t index) const noexcept
{
    return component ? component->normalizedValue(index) : 0.f;
}

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    binding.pins = Modulation::makePinList(Modulation::kNoisePins);
    AudioCore::Processor::bind(std::move(binding));
    gainLinear = 1.f;
}

void Processor::setSampleRate(float rate)
{
    AudioCore::Processor::setSampleRate(rate);
    colorBank.setSampleRate(rate);
}

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    colorSmoother = kColorSmoother;
    gainLinear = 1.f;
    // The bank only ever hears the white stream, so its states and colour are all it
    // carries; the colour goes back to a new bank's, which the next note-on replaces.
    colorBank.reset();
    colorBank.setColor(0.f);
}

bool Processor::noteOn(float, float) noexcept
{
    colorSmoother.value = plain(Param::kColor) * kColorPerPlain;
    colorBank.reset();
    colorBank.setColor(colorSmoother.value);
    return true;
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    // Plain 50 and pin 0.2 give 50 * 0.1 + 0.2 * 10 = 7, which is then clamped to the bank's
    // colour range.
    const float target = Dsp::clamp(
        plain(Param::kColor) * kColorPerPlain + targetValue(dock, Pin::kColor, 0.f) * kColorPerPin,
        -Dsp::NoiseColorBank::kMaxColor, Dsp::NoiseColorBank::kMaxColor);
    if (Dsp::differs(target, colorSmoother.value))
    {
        colorSmoother.follow(target);
        colorBank.setColor(colorSmoother.value);
    }

    gainLinear = targetValue(dock, Pin::kLevel, 1.f) * normalized(Param::kVolume);
    // The negated comparison also treats a NaN product as silent. Returning here, before reserve,
    // leaves the shared stream where it was.
    if (!(gainLinear * normalized(Param::kActive) > 0.f)) return true;
    if (data.numSamples <= 0 || data.numOutputs < 1 || !data.outputs) return true;
    const Steinberg::Vst::AudioBusBuffers& bus = data.outputs[0];
    float* out0 = AudioCore::busChannel(bus, 0);
    float* out1 = AudioCore::busChannel(bus, 1);
    if (!out0 || !out1) return true;

    const auto n = static_cast<uint32_t>(data.numSamples);
    // One reservation covers all n samples, which keeps the atomic traffic to a single operation
    // per run.
    uint32_t seed = NoiseSeed::reserve(n);
    const float gain = gainLinear;
    // A run is at most 64 voice samples; longer ones go in pieces.
    std::array<float, 64> colored;
    for (uint32_t start = 0; start < n; start += static_cast<uint32_t>(colored.size()))
    {
        // For n = 150 the blocks hold 64, 64 and 22 samples.
        const uint32_t count = std::min(n - start, static_cast<uint32_t>(colored.size()));
        Dsp::Generator::LehmerRandom::fill(seed, colored.data(), count);
        // The bank filters in place, so its input and output are the same block.
        colorBank.process(colored.data(), colored.data(), static_cast<int32_t>(count));
        for (uint32_t k = 0; k < count; ++k)
        {
            const float y = colored[k] * gain;
            out0[start + k] += y;
            out1[start + k] += y;
        }
    }
    return true;
}

} // namespace Tolvek::Components::Generator::Noise
