#pragma once

// The voice filter ("Filter"): runs the voice's two output channels in place through one of
// three stereo kernels (biquad cascade, comb, ladder) chosen by the Type parameter, or leaves
// them untouched for "---".
//
// Two rates: cutoff and resonance are worked out once per run (at most 64 voice samples) from
// two glides over the knobs plus the modulation pins, and reach the kernel only when they
// change; the samples then go through the kernel's inline step with no dispatch per sample.
// Type is read at note-on only, so a sounding note keeps its filter.
//
// Threads: bind and setSampleRate on the UI thread; everything else on the audio thread,
// noexcept and allocation-free.

#include "audiocore/processor.h"
#include "components/smoothed_value.h"
#include "dsp/filter/biquad_cascade.h"
#include "dsp/filter/kamm.h"
#include "dsp/filter/moog.h"
#include "dsp/frequency_range.h"

#include <cstdint>

namespace Tolvek::Components::Filter
{

// Indices into the Filter component's parameters.
enum ParameterIndex : uint32_t
{
    kCutoffParam = 0,    // normalized, through the cutoff converter to 20..22050 Hz
    kResonanceParam = 1, // normalized 0..1
    kTypeParam = 2,      // plain Type list index, read at note-on
};

class Processor final : public AudioCore::Processor
{
public:
    // Cutoff and resonance glide over this many runs after a knob move.
    static constexpr int32_t kRampRuns = 64;
    // A cutoff pin value of +-1 moves the cutoff by this many octaves.
    static constexpr float kModulationOctaves = 32.f / 3.f;
    static constexpr float kMinCutoffHz = 20.f;
    static constexpr float kMaxCutoffHz = 22050.f;

    Processor() = default;
    ~Processor() override;

    void bind(AudioCore::ProcessorBinding binding) override;
    void setSampleRate(float rate) override;
    // [audio] New kernels set up for the current rate, no type, both glides as bind left
    // them: a kernel setter skips a value it holds, so one that holds a NaN never recovers
    // by being cleared alone.
    void reset() noexcept override;
    bool process(AudioCore::EngineProcessData& data) noexcept override;
    // Clears the kernel state, takes up a changed Type and jumps both glides to the knobs.
    bool noteOn(float noteKey, float noteVelocity) noexcept override;
    // Does nothing: the voice starts its notes through the key overload.
    bool noteOn(int16_t pitch, float noteVelocity) noexcept override;

    // What the kernel in force was last given.
    float cutoffHz() const noexcept { return cutoff; }
    float resonance() const noexcept { return resonanceAmount; }
    // Type list index in force (0 "---").
    int32_t type() const noexcept { return filterType; }

private:
    enum class Kernel
    {
        kNone,
        kBiquad,
        kComb,
        kLadder,
    };

    // The kernels and glides as bind and the rate leave them.
    void setUpKernels() noexcept;
    void applyFilterControls() noexcept;
    void selectType(int32_t newType) noexcept;
    Dsp::Filter::Base* activeKernel() noexcept;
    // Set-up values reach all three kernels, so whichever is chosen later starts from them.
    template <class F>
    void forEachKernel(F&& f) noexcept
    {
        f(ladder);
        f(biquad);
        f(comb);
    }

    float cutoff = kMinCutoffHz;
    float resonanceAmount = 0.f;
    int32_t filterType = 0;
    Kernel kernelKind = Kernel::kNone;
    Dsp::Filter::BiquadCascade<2> biquad;
    Dsp::Filter::Kamm<2> comb;
    Dsp::Filter::Moog<2> ladder;
    SmoothedValue cutoffRamp;
    SmoothedValue resonanceRamp;
    Dsp::FrequencyRange cutoffRange;
};

} // namespace Tolvek::Components::Filter
