/*
 * Drives one ADSR envelope per voice and writes its level to the envelope's source pin once per
 * run. A note-on latches Sync, zeroes the stage clock and triggers the stages; a note-off zeroes
 * the clock again and releases. Each run reloads the four stage settings from the component, takes
 * the level at the current time, then moves time on by the run's length.
 */
#include "components/modulation/envelope/processor.h"

#include "audiocore/component.h"
#include "audiocore/process_context.h"
#include "components/modulation/pin_lists.h"

namespace Tolvek::Components::Modulation::Envelope
{

Processor::~Processor() = default;

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    binding.pins = makePinList(kEnvelopePins);
    AudioCore::Processor::bind(std::move(binding));
}

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    tempoBpm = kDefaultTempo;
    sync = false;
    adsr = Dsp::Modulation::Adsr{};
    time = 0.f;
}

bool Processor::noteOn(float noteKey, float noteVelocity) noexcept
{
    AudioCore::Processor::noteOn(noteKey, noteVelocity);
    // Sync is read only here, so a change mid-note waits for the next note-on; with no component
    // the note runs on free times.
    sync = component && component->normalizedValue(kSyncParam) > 0.f;
    time = 0.f;
    adsr.trigger();
    return true;
}

bool Processor::noteOff(float noteReleaseVelocity) noexcept
{
    AudioCore::Processor::noteOff(noteReleaseVelocity);
    time = 0.f;
    adsr.release();
    return true;
}

float Processor::noteSeconds(uint32_t param, float secondsPerWholeNote) const noexcept
{
    // Called only from process after its component check. The table entry scales the whole-note
    // length, so an entry of 0.25 at 2 s gives 0.5 s.
    return secondsPerWholeNote * noteTableEntry(noteValueTable, component->plainValue(param));
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    if (!component) return true;
    if (AudioCore::isTempoValid(data.processContext))
    {
        // Below 1 BPM (and a NaN) counts as 1: the times stay finite.
        const auto bpm = static_cast<float>(data.processContext.tempo);
        tempoBpm = bpm >= 1.f ? bpm : 1.f;
    }

    float attack, decay, release;
    if (sync)
    {
        // 60 / bpm is one beat and four beats make a whole note: 120 BPM gives 2 s.
        const float wholeNote = 60.f / tempoBpm * 4.f;
        attack = noteSeconds(kAttackNoteParam, wholeNote);
        decay = noteSeconds(kDecayNoteParam, wholeNote);
        release = noteSeconds(kReleaseNoteParam, wholeNote);
    }
    else
    {
        attack = component->plainValue(kAttackParam);
        decay = component->plainValue(kDecayParam);
        release = component->plainValue(kReleaseParam);
    }
    adsr.setAttack(attack);
    adsr.setDecay(decay);
    adsr.setSustain(component->normalizedValue(kSustainParam));
    adsr.setRelease(release);

    // The level is taken at the run's start time, before time moves on below.
    const float level = adsr.process(time);
    if (AudioCore::Connection::IPin* out = dock.sourcePins[EnvelopePin::kOutput])
        out->setValue(level);

    // Example: 480 samples at 48 kHz add 0.01 s.
    time += static_cast<float>(data.numSamples) * sampleRateInverse;
    return true;
}

} // namespace Tolvek::Components::Modulation::Envelope
