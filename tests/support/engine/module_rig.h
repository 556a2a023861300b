#pragma once

// One module processor driven the way a voice drives it: a component made from the module's
// parameter table as the registry makes it, the processor it creates (bound), and a
// VoiceDriver around it. Pins are connected to PinDouble stand-ins through the dock, as the
// modulation matrix connects them.

#include "audiocore/connection/ipin.h"
#include "audiocore/generic_component.h"
#include "audiocore/make_id.h"
#include "audiocore/object_creator.h"
#include "parameter/parameter_spec.h"
#include "tests/support/engine/voice_driver.h"

#include <cstdint>
#include <memory>

namespace Vantle::Test
{

// A modulation pin whose value the test sets (a target) or reads (a source).
class PinDouble final : public Tolvek::AudioCore::Connection::IPin
{
public:
    explicit PinDouble(float initial = 0.f) noexcept
        : value(initial)
    {
    }
    void setValue(float v) noexcept override
    {
        value = v;
        ++writes;
    }
    float getValue() const noexcept override { return value; }
    int32_t isBipolar() const noexcept override { return 0; }
    float neutralValue() const noexcept override { return 0.f; }

    float value;
    int writes = 0;
};

template <class P>
class ModuleRig : public VoiceDriver
{
public:
    using ModuleComponent =
        Tolvek::AudioCore::GenericComponent<Tolvek::AudioCore::ObjectCreator<P>>;

    ModuleRig(const Tolvek::Parameter::ParameterTable& table, int32_t componentId,
              float voiceRate = kVoiceRate)
        : ModuleRig(makeModule<ModuleComponent>(componentId, table), voiceRate)
    {
    }

    void setPlain(uint32_t index, float plain) { component->parameters[index]->setPlain(plain); }
    void setNormalized(uint32_t index, float normalized)
    {
        component->setParameter(index, normalized);
    }

    void connectTarget(int32_t pin, Tolvek::AudioCore::Connection::IPin* p)
    {
        connect(pin, Tolvek::AudioCore::Connection::kTargetDirection, p);
    }
    void connectSource(int32_t pin, Tolvek::AudioCore::Connection::IPin* p)
    {
        connect(pin, Tolvek::AudioCore::Connection::kSourceDirection, p);
    }

    std::shared_ptr<ModuleComponent> component;
    std::shared_ptr<P> processor;

private:
    ModuleRig(std::shared_ptr<ModuleComponent> module, float voiceRate)
        : VoiceDriver(module->createProcessor(), voiceRate)
        , component(std::move(module))
        , processor(std::static_pointer_cast<P>(root))
    {
    }

    void connect(int32_t pin, int32_t direction, Tolvek::AudioCore::Connection::IPin* p)
    {
        const auto id = Tolvek::AudioCore::makeId(pin, processor->getId());
        processor->dock.connect(static_cast<uint32_t>(id), direction, p);
    }
};

} // namespace Vantle::Test
