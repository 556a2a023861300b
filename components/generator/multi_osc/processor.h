#pragma once

// The multi-oscillator: a center voice and eight detuned unison voices reading one
// band-limited wavetable shape, optionally hard-synced to an internal sync phase, added in
// stereo into the voice's output bus (the noise source adds there too, the filter and the
// amplifier then work in place).
//
// Voice state is structure-of-arrays, voice 0 the center, voices 1 to 8 the unison voices.
// Controls are read once per run (at most 64 voice samples); then each voice renders the
// whole run at once, vectorised across samples, so a silent voice costs one multiply-add for
// its phase and the output is written in contiguous blocks.
//
// Threads: bind and setSampleRate on the UI thread while processing is stopped; process
// and the note operations on the audio thread, allocation- and lock-free.

#include "audiocore/component_parameter.h"
#include "components/generator/control_smoother.h"
#include "components/generator/multi_osc/unison_detune.h"
#include "components/generator/multi_osc/unison_gain.h"
#include "components/generator/osc/processor.h"
#include "dsp/pan_value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>

namespace Tolvek::Components::Generator::MultiOsc
{

// Indices of the oscillator's parameters read here.
namespace Param
{
inline constexpr uint32_t kDetune = 0;   // plain cents
inline constexpr uint32_t kPitch = 1;    // plain semitones
inline constexpr uint32_t kVolume = 2;   // normalized
inline constexpr uint32_t kWave = 3;     // plain: 0 Saw, 1 Square, 2 Sine, 3 Triangle
inline constexpr uint32_t kTrigger = 4;  // plain 0/1
inline constexpr uint32_t kDensity = 5;  // plain 1..9
inline constexpr uint32_t kSpread = 6;   // plain cents 0..200
inline constexpr uint32_t kWidth = 7;    // normalized
inline constexpr uint32_t kSync = 8;     // plain semitones 0..48
inline constexpr uint32_t kSyncMode = 9; // plain 0/1
inline constexpr uint32_t kActive = 14;  // normalized
inline constexpr std::size_t kCount = 15;
} // namespace Param

class Processor : public Osc::Processor
{
public:
    static constexpr std::size_t kVoiceCount = 9;
    static constexpr std::size_t kUnisonCount = kVoiceCount - 1;
    // The center voice's share of a stereo pair: it is never panned.
    static constexpr float kCenterGainFactor = 0.70710677f;

    Processor();

    // [ui] Declares the pins, binds, and sets up gains for density 1, the pan for width 0
    // and random start phases.
    void bind(AudioCore::ProcessorBinding binding) override;
    // [ui] Also recomputes the increments at the next run.
    void setSampleRate(float rate) override;
    // [audio] Smoothers, increments, gains, pan and phases as bind and the rate left them;
    // the start phases are dealt out afresh, as a new oscillator deals its own.
    void reset() noexcept override;
    // [audio] Adds the run into channels 0 and 1 of output bus 0. Nothing happens before a
    // note-on chose a shape.
    bool process(AudioCore::EngineProcessData& data) noexcept override;
    // [audio] Chooses the shape, applies Trigger and jumps the smoothers to their targets.
    // The oscillator keeps no key, velocity or gate: its pitch arrives through the pitch pin.
    bool noteOn(float noteKey, float noteVelocity) noexcept override;
    using AudioCore::Processor::noteOn;

    // [audio] Every audible and sync phase := x; x outside [0, 1) becomes 0.
    void resetPhases(float x) noexcept;

    // Inspection. Voice 0 is the center voice, 1 to 8 the unison voices.
    float phase(std::size_t voice) const noexcept { return toFloatPhaseOf(phases, voice); }
    float syncPhase(std::size_t voice) const noexcept { return toFloatPhaseOf(syncPhases, voice); }
    // Gain of a voice before Volume, level and pan.
    float voiceGain(std::size_t voice) const noexcept
    {
        return voice < kVoiceCount ? voiceGains[voice] : 0.f;
    }
    float outputGain() const noexcept { return outputGainLinear; }
    const UnisonGain& unisonGain() const noexcept { return unisonLoudness; }

private:
    template <typename T>
    using Voices = std::array<T, kVoiceCount>;

    static float toFloatPhaseOf(const Voices<uint32_t>& phases, std::size_t voice) noexcept;

    float plain(uint32_t index) const noexcept
    {
        const AudioCore::ComponentParameter* p = parameters[index].get();
        return p ? p->plain : 0.f;
    }
    float normalized(uint32_t index) const noexcept
    {
        const AudioCore::ComponentParameter* p = parameters[index].get();
        return p ? p->normalized : 0.f;
    }
    // The plain value moved by a normalized modulation through the parameter's converter.
    float modulated(uint32_t index, float modulation) const noexcept
    {
        const AudioCore::ComponentParameter* p = parameters[index].get();
        return p ? p->addModulation(p->plain, modulation) : 0.f;
    }

    void restoreStartPhases() noexcept;
    // The controls, gains and pan of a new oscillator.
    void initialControls() noexcept;
    void updateControls() noexcept;
    void updateCenterIncrements(float totalOctaves, float syncSemitones) noexcept;
    void updateUnisonIncrements() noexcept;
    void updateGains() noexcept;
    void updatePan(Dsp::PanValue::Gains gains) noexcept;
    template <int IndexBits>
    // wide: the eight-sample kernels (only while Dsp::hasAvx2()); the same samples either way.
    void render(float* out0, float* out1, int32_t numSamples, bool synced, bool wide) noexcept;

    // Taken from the component at bind, so a run reads each value through one pointer.
    std::array<std::shared_ptr<const AudioCore::ComponentParameter>, Param::kCount> parameters{};

    UnisonGain unisonLoudness;
    UnisonDetune unisonDetune;
    static constexpr ControlSmoother kPitchSmoother{0.97f, 0.03f, 0.f};   // octaves
    static constexpr ControlSmoother kSyncSmoother{0.97f, 0.03f, 0.f};    // semitones
    static constexpr ControlSmoother kDensitySmoother{0.99f, 0.01f, 0.f}; // voices
    ControlSmoother pitch = kPitchSmoother;
    ControlSmoother sync = kSyncSmoother;
    ControlSmoother density = kDensitySmoother;

    // Per voice; phases and increments in 23-bit fixed point.
    alignas(32) Voices<uint32_t> phases{};
    alignas(32) Voices<uint32_t> voiceIncrements{};
    alignas(32) Voices<uint32_t> syncPhases{};
    alignas(32) Voices<uint32_t> voiceSyncIncrements{};
    alignas(32) Voices<float> restartRatios{}; // audible increment / sync increment
    alignas(32) Voices<float> voiceGains{};
    alignas(32) Voices<float> panL{};
    alignas(32) Voices<float> panR{};
    alignas(32) Voices<int32_t> octaves{};

    // Clamped center increments, the base of the detune ladder.
    float centerIncrement = 0.f;
    float centerSyncIncrement = 0.f;

    Dsp::PanValue pan;
    float level = 1.f;
    float pitchModulation = 0.f; // octaves
    float currentWidth = 0.f;
    float lastSyncSemitones = 1.f;
    float lastTotalOctaves = 0.f;
    float outputGainLinear = 1.f; // Volume * level

    std::array<float, kVoiceCount> startPhases{};
    // Seeded once at bind from the system's entropy source; shuffling on the audio thread
    // then needs no system call.
    std::mt19937 shuffler;
    bool triggerWasOn = false;
    bool forceUpdate = false;
};

} // namespace Tolvek::Components::Generator::MultiOsc
