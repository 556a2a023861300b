#pragma once

// The step sequencer after the distortion: chops the stereo output with a
// 32-step pattern per channel, clocked by the host's musical position. It owns
// one gate of the flat effects library, feeds it tempo, position and every
// parameter once per run, and restarts the pattern when sound resumes after
// silence.

#include "audiocore/processor.h"
#include "dsplib/dsplib.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tolvek::Components::Effect::TranceGate
{

// Rows of the step sequencer's parameter table.
enum ParameterIndex : std::uint32_t
{
    kStepLeft = 0,   // 0..31: StepL01..StepL32, Off/On
    kStepRight = 32, // 32..63: StepR01..StepR32, Off/On
    kMix = 64,
    kSpeed = 65,   // index into kSpeedNoteLengths
    kContour = 66, // seconds
    kLength = 67,  // 2..32 steps
    kMode = 68,    // Mono/Stereo
    kWidth = 69,
    kFadeIn = 70, // index into kFadeNoteLengths
    kDelay = 71,  // index into kFadeNoteLengths
    kActive = 72,
    kShuffle = 73,
};

inline constexpr std::uint64_t kStepsPerRow = 32;

// Step lengths as whole-note fractions, by the Speed list's index: straight
// 1/128 to 1/1, then the same as triplets (2/3), then dotted (3/2).
inline constexpr std::array<float, 24> kSpeedNoteLengths = []
{
    constexpr std::array<float, 8> straight{0.0078125f, 0.015625f, 0.03125f, 0.0625f,
                                            0.125f,     0.25f,     0.5f,     1.f};
    std::array<float, 24> lengths{};
    for (std::size_t i = 0; i < straight.size(); ++i)
    {
        lengths[i] = straight[i];
        lengths[i + 8] = straight[i] * (2.f / 3.f);
        lengths[i + 16] = straight[i] * 1.5f;
    }
    return lengths;
}();

// Start delay and fade-in lengths as whole-note fractions; 0 is "Instant".
inline constexpr std::array<float, 9> kFadeNoteLengths{0.f, 0.0625f, 0.125f, 0.25f, 0.5f,
                                                       1.f, 2.f,     3.f,    4.f};

class Processor final : public AudioCore::Processor
{
public:
    Processor();
    ~Processor() override;

    // Creates the gate, then binds and pushes the parameters. Throws
    // std::bad_alloc when the gate cannot be created. [ui]
    void bind(AudioCore::ProcessorBinding binding) override;
    void setSampleRate(float rate) override; // [ui]
    // The gate as bind and the rate leave it, its parameters pushed again, a
    // restart armed. [audio]
    void reset() noexcept override;
    bool process(AudioCore::EngineProcessData& data) noexcept override; // [audio]

    // Hands every parameter to the gate; contour and speed only when they
    // changed, since those recompute coefficients. [ui] at bind, else [audio]
    void pushParameters() noexcept;

private:
    using GateHandle = std::unique_ptr<TranceGateState, decltype(&trance_gate_destroy)>;

    GateHandle handle{nullptr, &trance_gate_destroy};
    AudioFrame input{};
    AudioFrame output{};
    bool restartArmed = true;
    // Added to the host position so a restart lands on a 48-quarter boundary.
    double projectTimeOffset = 0.0;
    float contourCache = -1.f;
    float speedCache = -1.f;
};

} // namespace Tolvek::Components::Effect::TranceGate
