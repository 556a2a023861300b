#pragma once

// Stand-ins for module processors in a voice: a probe declares the pin list
// of the module it replaces, publishes chosen values on its source pins and
// records what its target pins read, once per run, as a module does. It
// also counts the note-level events that reach it.

#include "audiocore/component_creator.h"
#include "audiocore/component_registry.h"
#include "audiocore/generic_component.h"
#include "audiocore/object_creator.h"
#include "audiocore/processor.h"
#include "components/modulation/pin_lists.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace Vantle::Test
{

template <const auto& Pins>
class PinProbe : public Tolvek::AudioCore::Processor
{
public:
    static constexpr float kUnconnected = std::numeric_limits<float>::quiet_NaN();

    void bind(Tolvek::AudioCore::ProcessorBinding binding) override
    {
        binding.pins = Tolvek::Components::Modulation::makePinList(Pins);
        Tolvek::AudioCore::Processor::bind(std::move(binding));
    }

    bool process(Tolvek::AudioCore::EngineProcessData&) noexcept override
    {
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            const auto* pin = i < dock.targetPins.size() ? dock.targetPins[i] : nullptr;
            read[i] = pin ? pin->getValue() : kUnconnected;
        }
        for (std::size_t i = 0; i < dock.sourcePins.size(); ++i)
        {
            if (dock.sourcePins[i]) dock.sourcePins[i]->setValue(output[i]);
        }
        ++runs;
        return true;
    }

    void onPolyPressure(Tolvek::AudioCore::ProcessorEvent& event) noexcept override
    {
        ++polyPressureEvents;
        Tolvek::AudioCore::Processor::onPolyPressure(event);
    }

    void onNoteExpression(Tolvek::AudioCore::ProcessorEvent& event) noexcept override
    {
        ++noteExpressionEvents;
        Tolvek::AudioCore::Processor::onNoteExpression(event);
    }

    // Written to the source pins, by source pin index.
    std::array<float, 8> output{};
    // Read from the target pins in the last run, by target pin index.
    std::array<float, 8> read{};
    int32_t runs = 0;
    int32_t polyPressureEvents = 0;
    int32_t noteExpressionEvents = 0;
};

namespace Mod = Tolvek::Components::Modulation;

using OscillatorProbe = PinProbe<Mod::kOscillatorPins>;
using NoiseProbe = PinProbe<Mod::kNoisePins>;
using EnvelopeProbe = PinProbe<Mod::kEnvelopePins>;
using FilterProbe = PinProbe<Mod::kFilterPins>;
using LfoProbe = PinProbe<Mod::kLfoPins>;
using AmplifierProbe = PinProbe<Mod::kAmplifierPins>;

template <typename P>
using GenericModule = Tolvek::AudioCore::GenericComponent<Tolvek::AudioCore::ObjectCreator<P>>;

// Makes the registry create P's module under name (a stand-in's own name, so the engine's
// creators stay as they are).
template <typename P>
void registerModule(const char* name)
{
    Tolvek::AudioCore::ComponentRegistry::instance().add(
        name, std::make_shared<Tolvek::AudioCore::ComponentCreator<GenericModule<P>>>());
}

// The processor with this id below root, as its concrete type; null when
// there is none.
template <typename P>
P* processorOf(const Tolvek::AudioCore::Processor& root, int32_t id)
{
    return static_cast<P*>(root.find(id).get());
}

} // namespace Vantle::Test
