/*
 * bind installs the mixer's pin list before passing the binding to the base class. process reads
 * balance, oscillator level and noise level, combines each with its modulation target, and writes
 * three levels to the source pins.
 */
#include "graph/mixer/processor.h"

#include "audiocore/component.h"
#include "components/modulation/pin_lists.h"
#include "components/target_value.h"

#include <cstddef>
#include <utility>

namespace Vantle::Mixer
{

namespace Mod = Tolvek::Components::Modulation;
using Tolvek::AudioCore::Connection::IPin;
using Tolvek::Components::targetValue;

namespace
{

// Writes only when the index lies inside the pin list and that pin exists; otherwise the value is
// dropped.
void publish(const std::vector<IPin*>& pins, int32_t index, float value) noexcept
{
    const auto i = static_cast<std::size_t>(index);
    if (i < pins.size() && pins[i]) pins[i]->setValue(value);
}

} // namespace

Processor::~Processor() = default;

void Processor::bind(Tolvek::AudioCore::ProcessorBinding binding)
{
    binding.pins = Mod::makePinList(Mod::kMixerPins);
    Tolvek::AudioCore::Processor::bind(std::move(binding));
}

void Processor::reset() noexcept
{
    Tolvek::AudioCore::Processor::reset();
    // After the base reset, the pan state returns to a default-constructed value.
    balancePan = Tolvek::Dsp::PanValue{};
}

bool Processor::process(Tolvek::AudioCore::EngineProcessData&) noexcept
{
    // Without a component nothing is published, but the run still reports success.
    if (!component) return true;
    // Balance scales the plain -100..100 value by 0.01 to -1..1 and adds modulation that defaults
    // to 0; each level is the normalized parameter times modulation that defaults to 1. For
    // example, balance 0 and level 0.8 give each oscillator 0.8 × 0.7071 ≈ 0.566.
    const float b = component->plainValue(Param::kBalance) * 0.01f +
                    targetValue(dock, Mod::MixerPin::kBalance, 0.f);
    const float s = targetValue(dock, Mod::MixerPin::kOscLevel, 1.f) *
                    component->normalizedValue(Param::kOscLevel);
    const float n =
        targetValue(dock, Mod::MixerPin::kNoise, 1.f) * component->normalizedValue(Param::kNoise);
    const auto gains = balancePan.setValue(b);

    const auto& sources = dock.sourcePins;
    publish(sources, Mod::MixerPin::kOsc1Level, gains.a * s);
    publish(sources, Mod::MixerPin::kOsc2Level, gains.b * s);
    publish(sources, Mod::MixerPin::kNoiseLevel, n);
    return true;
}

} // namespace Vantle::Mixer
