/*
 * Builds the product's root component through the component registry. The constructor registers
 * the module creators, and create makes a fresh root and builds it. build adds four children in
 * order, each created by name with its fixed id and parameter table: the voice master holding one
 * voice, then distortion, TGate and delay. applyFixedRoutes then connects the fixed routes and
 * forces two hidden parameters. createProcessor calls shared_from_this, so the root must be owned
 * by a shared_ptr, which create ensures.
 */
#include "graph/component.h"

#include "audiocore/component_registry.h"
#include "components/effect/delay/processor.h"
#include "components/generator/multi_osc/processor.h"
#include "graph/voice.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"

#include <utility>

namespace Vantle
{

namespace
{
namespace Id = Tolvek::Parameter::ComponentId;
namespace Tables = Tolvek::Parameter;

std::shared_ptr<Tolvek::AudioCore::Component> make(const char* name, int32_t id,
                                                   const Tolvek::Parameter::ParameterTable& table)
{
    return Tolvek::AudioCore::ComponentRegistry::instance().create(name, id, table);
}
} // namespace

Component::Component()
{
    registerModules();
}

std::shared_ptr<Tolvek::AudioCore::Component> Component::create(int32_t id)
{
    auto root = std::make_shared<Component>();
    root->build(id);
    return root;
}

std::shared_ptr<Tolvek::AudioCore::Processor> Component::createProcessor()
{
    auto processor = std::make_shared<Tolvek::AudioCore::Processor>();
    // The processor is bound to this component; the binding's second member is left empty.
    processor->bind({shared_from_this(), {}});
    return processor;
}

bool Component::build(int32_t /*id*/)
{
    auto voiceMaster = make("VoiceMaster", Id::kVoice, Tables::VoiceMasterParameters());
    voiceMaster->add(makeVoice());

    Tolvek::AudioCore::Component::add(std::move(voiceMaster));
    Tolvek::AudioCore::Component::add(
        make("Distortion", Id::kDistortion, Tables::DistortionParameters()));
    Tolvek::AudioCore::Component::add(make("TGate", Id::kStepSeq, Tables::TGateParameters()));
    Tolvek::AudioCore::Component::add(make("Delay", Id::kStereoDelay, Tables::DelayParameters()));

    // connectFixedRoutes and find need the finished tree, so this runs after every add.
    applyFixedRoutes();
    return true;
}

void Component::applyFixedRoutes()
{
    connectFixedRoutes(*this);
    // Forced on and hidden from the host.
    if (auto osc2 = find(Id::kOsc2))
        osc2->setParameter(Tolvek::Components::Generator::MultiOsc::Param::kSyncMode, 1.f);
    if (auto delay = find(Id::kStereoDelay))
        delay->setParameter(Tolvek::Components::Effect::Delay::kSync, 1.f);
}

} // namespace Vantle
