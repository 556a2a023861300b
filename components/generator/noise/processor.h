#pragma once

// The voice's noise source: white noise from the process-wide stream, tilted from bright to
// dark by the colour bank, added identically into both channels of the voice's output bus
// beside the oscillators, before the filter.
//
// Threads: bind and setSampleRate on the UI thread while processing is stopped; process
// and noteOn on the audio thread, allocation- and lock-free.

#include "audiocore/processor.h"
#include "components/generator/control_smoother.h"
#include "dsp/noise_color_bank.h"

#include <cstdint>

namespace Tolvek::Components::Generator::Noise
{

// Indices of the noise module's parameters.
namespace Param
{
inline constexpr uint32_t kVolume = 0; // normalized
inline constexpr uint32_t kColor = 1;  // plain -100 (bright) .. 100 (dark)
inline constexpr uint32_t kActive = 2; // normalized
} // namespace Param

class Processor : public AudioCore::Processor
{
public:
    // Colour parameter (plain) and colour pin to the bank's colour -10..10.
    static constexpr float kColorPerPlain = 0.1f;
    static constexpr float kColorPerPin = 10.f;

    // [ui] Declares the level and colour pins, then binds.
    void bind(AudioCore::ProcessorBinding binding) override;
    // [ui] Redesigns the bank for the voice rate.
    void setSampleRate(float rate) override;
    // [audio] The bank silent at its first colour, the glide and gain as a new source's.
    void reset() noexcept override;
    // [audio] Adds the run into channels 0 and 1 of output bus 0. While silent (Active off,
    // Volume or level 0) neither the stream nor the filters advance.
    bool process(AudioCore::EngineProcessData& data) noexcept override;
    // [audio] Clears the bank and jumps the colour to the parameter. The noise source keeps
    // no key, velocity or gate.
    bool noteOn(float noteKey, float noteVelocity) noexcept override;
    using AudioCore::Processor::noteOn;

    float color() const noexcept { return colorSmoother.value; }
    float gain() const noexcept { return gainLinear; }
    const Dsp::NoiseColorBank& bank() const noexcept { return colorBank; }

private:
    float plain(uint32_t index) const noexcept;
    float normalized(uint32_t index) const noexcept;

    static constexpr ControlSmoother kColorSmoother{0.97f, 0.03f, 0.f};
    ControlSmoother colorSmoother = kColorSmoother;
    float gainLinear = 1.f; // level pin * Volume
    Dsp::NoiseColorBank colorBank;
};

} // namespace Tolvek::Components::Generator::Noise
