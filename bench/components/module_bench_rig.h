#pragma once

// One module processor bound to its component and a voice bus, set up as a voice of the
// voice master has it: voice rate 96 kHz (48 kHz host), four channels of one 64-sample run.

#include "audiocore/bus_buffer.h"
#include "audiocore/generic_component.h"
#include "audiocore/object_creator.h"
#include "audiocore/parameter_setup.h"
#include "parameter/parameter_spec.h"

#include <cstdint>
#include <memory>

namespace Vantle::Bench
{

inline constexpr float kVoiceRate = 96000.f;
inline constexpr int32_t kRun = 64;

template <typename P>
struct ModuleBenchRig
{
    ModuleBenchRig(int32_t id, const Tolvek::Parameter::ParameterTable& table)
        : component(std::make_shared<Component>())
    {
        component->init(id, Tolvek::AudioCore::makeParameterSetups(table));
        processor = std::static_pointer_cast<P>(component->createProcessor());
        processor->setSampleRate(kVoiceRate);
        processor->setProcessing(true);
        data.numSamples = kRun;
        data.numOutputs = 1;
        data.outputs = &bus.bus();
    }
    ModuleBenchRig(const ModuleBenchRig&) = delete;
    ModuleBenchRig& operator=(const ModuleBenchRig&) = delete;

    void set(uint32_t index, float plain) { component->parameters[index]->setPlain(plain); }

    void noteOn(int16_t pitch)
    {
        Tolvek::AudioCore::ProcessorEvent event;
        event.type = Steinberg::Vst::Event::kNoteOnEvent;
        event.noteOn.pitch = pitch;
        event.noteOn.velocity = 0.8f;
        processor->handleEvent(event);
    }

    // One run; the bus is not cleared: the module adds, and the sums stay finite.
    void run() { processor->process(data); }

    using Component = Tolvek::AudioCore::GenericComponent<Tolvek::AudioCore::ObjectCreator<P>>;
    std::shared_ptr<Component> component;
    std::shared_ptr<P> processor;
    Tolvek::AudioCore::BusBuffer bus{4, kRun};
    Tolvek::AudioCore::EngineProcessData data{};
};

} // namespace Vantle::Bench
