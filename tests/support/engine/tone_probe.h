#pragma once

// A stand-in oscillator that makes a known sound: a sine at the frequency of its pitch pin
// (the voice's key track through the fixed routes, 1.0 = 64 semitones, pitch 69 = 440 Hz), or
// at a fixed frequency the test chooses, scaled by its level pin. It declares the oscillator's
// pin list, so it takes an oscillator's place in a voice, adds into channels 0 and 1 of the
// output bus as a generator does, and records what reaches it: runs, note events, glides.
//
// The sine comes from a rotating phasor in double precision, renormalised once per run, so it
// is clean far below the half-band's stop band and costs a few multiplies per sample.

#include "audiocore/processor.h"
#include "components/modulation/pin_lists.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <utility>

namespace Vantle::Test
{

class ToneProbe : public Tolvek::AudioCore::Processor
{
public:
    // Frequency of a pitch-pin value in key units.
    static double keyToHz(double key) noexcept
    {
        return 440.0 * std::exp2((64.0 * key + 64.0 - 69.0) / 12.0);
    }
    static double pitchToHz(int32_t pitch) noexcept
    {
        return 440.0 * std::exp2((pitch - 69.0) / 12.0);
    }

    void bind(Tolvek::AudioCore::ProcessorBinding binding) override
    {
        binding.pins = Tolvek::Components::Modulation::makePinList(
            Tolvek::Components::Modulation::kOscillatorPins);
        Tolvek::AudioCore::Processor::bind(std::move(binding));
    }

    bool process(Tolvek::AudioCore::EngineProcessData& data) noexcept override
    {
        namespace Pin = Tolvek::Components::Modulation::OscillatorPin;
        ++runs;
        lastFrames = data.numSamples;
        lastPosition = data.position;
        lastTempo = data.processContext.tempo;
        const auto* pitchPin = dock.targetPins[static_cast<std::size_t>(Pin::kPitch)];
        const auto* levelPin = dock.targetPins[static_cast<std::size_t>(Pin::kLevel)];
        frequencyHz = fixedHz > 0.0 ? fixedHz : keyToHz(pitchPin ? pitchPin->getValue() : key);
        const double gain = amplitude * (levelPin ? levelPin->getValue() : 1.0);
        if (data.numOutputs < 1 || !data.outputs || data.outputs[0].numChannels < 2) return true;

        const double w = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
        const double c = std::cos(w);
        const double s = std::sin(w);
        float* left = data.outputs[0].channelBuffers32[0];
        float* right = data.outputs[0].channelBuffers32[1];
        for (int32_t k = 0; k < data.numSamples; ++k)
        {
            const auto y = static_cast<float>(gain * imagPart);
            left[k] += y;
            right[k] += y;
            const double re = realPart * c - imagPart * s;
            imagPart = realPart * s + imagPart * c;
            realPart = re;
        }
        const double norm = 1.0 / std::sqrt(realPart * realPart + imagPart * imagPart);
        realPart *= norm;
        imagPart *= norm;
        return true;
    }

    using Tolvek::AudioCore::Processor::noteOn;
    bool noteOn(float noteKey, float noteVelocity) noexcept override
    {
        ++noteOns;
        return Tolvek::AudioCore::Processor::noteOn(noteKey, noteVelocity);
    }
    bool noteOff(float noteReleaseVelocity) noexcept override
    {
        ++noteOffs;
        return Tolvek::AudioCore::Processor::noteOff(noteReleaseVelocity);
    }
    void glideTo(float targetKey) noexcept override
    {
        ++glides;
        glideKey = targetKey;
    }

    // Settings: > 0 ignores the pitch pin.
    double fixedHz = 0.0;
    double amplitude = 1.0;

    // What reached the probe.
    int32_t runs = 0;
    int32_t lastFrames = 0;
    int64_t lastPosition = 0;
    double lastTempo = 0.0;
    double frequencyHz = 0.0;
    int32_t noteOns = 0; // note-ons with a velocity (a velocity of 0 counts as a note-off)
    int32_t noteOffs = 0;
    int32_t glides = 0;
    float glideKey = 0.f;

private:
    double realPart = 1.0;
    double imagPart = 0.0;
};

} // namespace Vantle::Test
