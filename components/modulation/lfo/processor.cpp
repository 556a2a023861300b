/*
 * Turns the LFO parameters and its two speed pins into a phase clock and writes one wave value per
 * run to the output pin. Each run reads the pins, sets the clock up for the chosen sync mode,
 * advances the phase by the samples since the previous run or a triggering note-on, and evaluates
 * the wave at that phase. When the advance reports true, sample-and-hold draws a new value from
 * the shared random sequence.
 */
#include "components/modulation/lfo/processor.h"

#include "audiocore/component.h"
#include "audiocore/process_context.h"
#include "components/modulation/lfo/held_random.h"
#include "components/modulation/pin_lists.h"
#include "components/target_value.h"
#include "dsp/scalar_math.h"

#include <cmath>

namespace Tolvek::Components::Modulation::Lfo
{

float waveValue(int32_t wave, float p, float held) noexcept
{
    switch (wave)
    {
    case kSine:
        return std::sin(Dsp::kTwoPi * p);
    case kTriangle:
        // Starts at 0, peaks at 1 at p = 0.25, crosses 0 at 0.5, bottoms at -1 at 0.75 and returns
        // to 0 at 1.
        if (p < 0.25f) return 4.f * p;
        if (p < 0.75f) return 1.f - 4.f * (p - 0.25f);
        return 4.f * (p - 0.75f) - 1.f;
    case kSquare:
        return p < 0.5f ? -1.f : 1.f;
    // Ramp rises from -1 at p = 0; Saw mirrors it, falling from 1.
    case kRamp:
        return 2.f * p - 1.f;
    case kSaw:
        return 1.f - 2.f * p;
    case kSampleAndHold:
        return held;
    default:
        return 0.f;
    }
}

Processor::Processor()
{
    stopClock();
}

// Not the kernel's own defaults: an LFO stands still until its first run sets it up.
void Processor::stopClock() noexcept
{
    clock = Dsp::Modulation::Phase{};
    clock.setSampleRate(sampleRate);
    clock.setTempo(120.f);
    clock.setNoteLen(1.f / 32.f);
    clock.setRate(0.f);
    clock.setSyncMode(Dsp::Modulation::Phase::FreeRunning);
}

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    heldSample = 0.f;
    ratePinValue = 1.f;
    rateNotePinValue = 0.f;
    lastPosition = 0;
    phaseValue = 0.f;
    stopClock();
}

Processor::~Processor() = default;

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    binding.pins = makePinList(kLfoPins);
    AudioCore::Processor::bind(std::move(binding));
    // updatePhaseState uses this range to apply the Speed pin to the free rate.
    rateRange.setRange(kMinRateHz, kMaxRateHz);
}

void Processor::setSampleRate(float rate)
{
    AudioCore::Processor::setSampleRate(rate);
    // The clock counts samples, so it must follow the voice rate.
    clock.setSampleRate(rate);
}

bool Processor::noteOn(float noteKey, float noteVelocity) noexcept
{
    AudioCore::Processor::noteOn(noteKey, noteVelocity);
    if (component && component->plainValue(kTriggerParam) != 0.f)
    {
        // The next run measures elapsed samples from the note-on position, so the phase starts
        // there.
        lastPosition = noteOnPosition;
        // The next advance folds a start phase of 1 or more back into 0..1.
        phaseValue = component->plainValue(kPhaseParam);
    }
    return true;
}

void Processor::updatePhaseState(const Steinberg::Vst::ProcessContext& context) noexcept
{
    using Dsp::Modulation::Phase;
    const auto mode = static_cast<int32_t>(component->plainValue(kSyncParam));
    switch (mode)
    {
    case Phase::FreeRunning:
        clock.setSyncMode(Phase::FreeRunning);
        clock.setRate(rateRange.modulate(component->plainValue(kRateParam), ratePinValue));
        break;
    case Phase::TempoSync:
    case Phase::ProjectSync:
    {
        clock.setSyncMode(mode);
        float steps = component->plainValue(kRateNoteParam);
        // Without that parameter, the unmodulated step is used.
        if (kRateNoteParam < component->parameters.size() && component->parameters[kRateNoteParam])
            steps = component->parameters[kRateNoteParam]->addModulation(steps, rateNotePinValue);
        // The list is read in reverse: of 21 entries, step 0 picks entry 20 ("4") and step 20
        // picks entry 0 ("1/64T").
        const auto last = static_cast<float>(lfoNoteTable.size() - 1);
        // The note length, not only its rate: project sync folds the host position by it.
        clock.setNoteLen(noteTableEntry(lfoNoteTable, last - steps));
        break;
    }
    default:
        // Any other mode stops the rate but keeps the previous sync mode.
        clock.setRate(0.f);
        break;
    }
    // If the host's values are not valid, the clock keeps its last tempo and project time.
    if (AudioCore::isTempoValid(context)) clock.setTempo(static_cast<float>(context.tempo));
    if (AudioCore::isProjectTimeMusicValid(context))
        clock.setProjectTime(static_cast<float>(context.projectTimeMusic));
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    if (!component) return true;
    // Read first because updatePhaseState uses both.
    ratePinValue = targetValue(dock, LfoPin::kSpeed, 0.f);
    rateNotePinValue = targetValue(dock, LfoPin::kSecondSpeed, 0.f);
    updatePhaseState(data.processContext);

    // The samples since the previous run, or since a triggering note-on; only the low 32 bits
    // count, as a signed number.
    const auto elapsed = static_cast<int32_t>(
        static_cast<uint32_t>(static_cast<uint64_t>(data.position - lastPosition)));
    // A position that went back by 100 samples gives -100.
    if (clock.advance(phaseValue, elapsed)) heldSample = HeldRandom::toValue(HeldRandom::next());

    const float value =
        waveValue(static_cast<int32_t>(component->plainValue(kWaveParam)), phaseValue, heldSample);
    if (AudioCore::Connection::IPin* out = dock.sourcePins[LfoPin::kOutput]) out->setValue(value);
    // The next run measures from here.
    lastPosition = data.position;
    return true;
}

} // namespace Tolvek::Components::Modulation::Lfo
