/*
 * Filters the first two channels of output bus 0 in place with one of three kernels: a biquad
 * cascade, a comb or a ladder. A note-on picks the kernel through the type maps. Each run then
 * glides cutoff and resonance toward the knobs, adds the dock's pin modulation and pushes only
 * changed values to the kernel in force. The cutoff and resonanceAmount members hold the last
 * values given, so a kernel that takes over later can catch up.
 */
#include "components/filter/processor.h"

#include "audiocore/component.h"
#include "components/filter/type_maps.h"
#include "components/modulation/pin_lists.h"
#include "components/target_value.h"
#include "dsp/scalar_math.h"
#include "parameter/shared_converters.h"

#include <cmath>

namespace Tolvek::Components::Filter
{

Processor::~Processor() = default;

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    // The pin list goes into the binding before the base bind receives it.
    binding.pins = Modulation::makePinList(Modulation::kFilterPins);
    AudioCore::Processor::bind(std::move(binding));
    setUpKernels();
    // The modulation range runs from the lowest cutoff up by kModulationOctaves octaves, with exp2
    // giving the frequency factor.
    cutoffRange.setRange(kMinCutoffHz, kMinCutoffHz * std::exp2(kModulationOctaves));
}

void Processor::setUpKernels() noexcept
{
    cutoff = kMinCutoffHz;
    resonanceAmount = 0.f;
    filterType = 0;
    // Type 0 with no kernel means process leaves the signal untouched until a note-on selects a
    // type from 1 upward.
    kernelKind = Kernel::kNone;
    biquad = Dsp::Filter::BiquadCascade<2>{};
    comb = Dsp::Filter::Kamm<2>{};
    ladder = Dsp::Filter::Moog<2>{};
    // Every kernel gets the same rate and controls, so any of them can take over later.
    forEachKernel(
        [this](auto& kernel)
        {
            kernel.setSampleRate(sampleRate);
            kernel.setCutoff(cutoff);
            kernel.setResonance(resonanceAmount);
        });
    cutoffRamp = SmoothedValue{};
    resonanceRamp = SmoothedValue{};
    // advance runs once per process call, so the glides last kRampRuns runs, not a number of
    // samples.
    cutoffRamp.setSteps(kRampRuns);
    resonanceRamp.setSteps(kRampRuns);
}

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    setUpKernels();
}

void Processor::setSampleRate(float rate)
{
    AudioCore::Processor::setSampleRate(rate);
    // Idle kernels get the rate as well, since any of them may take over at the next note-on.
    forEachKernel([rate](auto& kernel) { kernel.setSampleRate(rate); });
}

bool Processor::noteOn(float noteKey, float noteVelocity) noexcept
{
    AudioCore::Processor::noteOn(noteKey, noteVelocity);
    if (component)
    {
        // The type is read only here, so a type change made during a note takes effect at the next
        // note.
        selectType(static_cast<int32_t>(component->plainValue(kTypeParam)));
        // Snapping starts a new note on the knob values instead of gliding from where the last
        // note left off.
        cutoffRamp.snap(component->normalizedValue(kCutoffParam));
        resonanceRamp.snap(component->normalizedValue(kResonanceParam));
    }
    // Only the kernel in force carries signal; the others are cleared when they take over,
    // which is always at a note-on like this one.
    if (Dsp::Filter::Base* kernel = activeKernel()) kernel->reset();
    return true;
}

// The integer-key overload does nothing.
bool Processor::noteOn(int16_t, float) noexcept
{
    return true;
}

void Processor::selectType(int32_t newType) noexcept
{
    if (newType == filterType) return;
    filterType = newType;
    kernelKind = Kernel::kNone;
    // filterType is still stored, so an out-of-range type repeated later returns early and keeps
    // no kernel.
    if (newType < 1 || newType >= kTypeCount) return;
    const auto index = static_cast<std::size_t>(newType);
    // The maps are tried in order, and the first one with a mode for this type wins.
    if (biquadTypeMap[index] != kNoMode)
    {
        biquad.setType(biquadTypeMap[index]);
        kernelKind = Kernel::kBiquad;
    }
    else if (combModeMap[index] != kNoMode)
    {
        comb.setMode(combModeMap[index]);
        kernelKind = Kernel::kComb;
    }
    else if (ladderModeMap[index] != kNoMode)
    {
        ladder.setMode(ladderModeMap[index]);
        kernelKind = Kernel::kLadder;
    }
    // Controls reach only the kernel in force, so one taking over catches up here; its setters
    // skip what it already has.
    if (Dsp::Filter::Base* kernel = activeKernel())
    {
        kernel->setCutoff(cutoff);
        kernel->setResonance(resonanceAmount);
    }
}

Dsp::Filter::Base* Processor::activeKernel() noexcept
{
    switch (kernelKind)
    {
    case Kernel::kBiquad:
        return &biquad;
    case Kernel::kComb:
        return &comb;
    case Kernel::kLadder:
        return &ladder;
    default:
        return nullptr;
    }
}

void Processor::applyFilterControls() noexcept
{
    if (!component) return;
    const float cutoffModulation = targetValue(dock, Modulation::FilterPin::kCutoff, 0.f);
    const float resonanceModulation = targetValue(dock, Modulation::FilterPin::kResonance, 0.f);

    cutoffRamp.setTarget(component->normalizedValue(kCutoffParam));
    // The glide is held to 0..1 before conversion, so the converter only sees values in its
    // normalized range.
    const float knobHz =
        Parameter::cutoffConverter().toPlain(Dsp::clamp(cutoffRamp.advance(), 0.f, 1.f));
    const float hz =
        Dsp::clamp(cutoffRange.modulate(knobHz, cutoffModulation), kMinCutoffHz, kMaxCutoffHz);

    resonanceRamp.setTarget(component->normalizedValue(kResonanceParam));
    // For example, a knob at 0.8 plus a pin value of 0.5 is held to 1.
    const float res = Dsp::clamp(resonanceRamp.advance() + resonanceModulation, 0.f, 1.f);

    Dsp::Filter::Base* kernel = activeKernel();
    // The value is stored even with no kernel in force, so selectType can hand it to whichever
    // kernel takes over.
    if (Dsp::differs(hz, cutoff))
    {
        cutoff = hz;
        if (kernel) kernel->setCutoff(hz);
    }
    if (Dsp::differs(res, resonanceAmount))
    {
        resonanceAmount = res;
        if (kernel) kernel->setResonance(res);
    }
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    // Controls advance before the bus checks, so the glides keep moving in runs that filter
    // nothing.
    applyFilterControls();
    if (data.numOutputs < 1 || !data.outputs) return true;
    Steinberg::Vst::AudioBusBuffers& bus = data.outputs[0];
    // The kernels are built for two channels, so a narrower bus is left as it is.
    if (bus.numChannels < 2 || !bus.channelBuffers32) return true;
    float* const* channels = bus.channelBuffers32;
    const int32_t frames = data.numSamples;
    switch (kernelKind)
    {
    case Kernel::kBiquad:
        biquad.processBlock(channels, frames);
        break;
    case Kernel::kComb:
        comb.processBlock(channels, frames);
        break;
    case Kernel::kLadder:
        ladder.processBlock(channels, frames);
        break;
    default:
        break;
    }
    return true;
}

} // namespace Tolvek::Components::Filter
