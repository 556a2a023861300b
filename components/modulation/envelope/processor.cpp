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

bool Processor::noteOn(float noteKey, float noteVelocity) noexcept
{
    AudioCore::Processor::noteOn(noteKey, noteVelocity);
    sync_ = component && component->normalizedValue(kSyncParam) > 0.f;
    time_ = 0.f;
    stages_.trigger();
    return true;
}

bool Processor::noteOff(float noteReleaseVelocity) noexcept
{
    AudioCore::Processor::noteOff(noteReleaseVelocity);
    time_ = 0.f;
    stages_.release();
    return true;
}

float Processor::noteSeconds(uint32_t param, float secondsPerWholeNote) const noexcept
{
    return secondsPerWholeNote * noteTableEntry(noteValueTable, component->plainValue(param));
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    if (!component) return true;
    if (AudioCore::isTempoValid(data.processContext))
    {
        // Below 1 BPM (and a NaN) counts as 1: the times stay finite.
        const auto bpm = static_cast<float>(data.processContext.tempo);
        tempo_ = bpm >= 1.f ? bpm : 1.f;
    }

    float attack, decay, release;
    if (sync_)
    {
        const float wholeNote = 60.f / tempo_ * 4.f;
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
    stages_.setAttack(attack);
    stages_.setDecay(decay);
    stages_.setSustain(component->normalizedValue(kSustainParam));
    stages_.setRelease(release);

    const float level = stages_.process(time_);
    if (AudioCore::Connection::IPin* out = dock.sourcePins[EnvelopePin::kOutput])
        out->setValue(level);

    time_ += static_cast<float>(data.numSamples) * sampleRateInverse;
    return true;
}

} // namespace Tolvek::Components::Modulation::Envelope
