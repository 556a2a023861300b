#include "graph/component.h"

#include "audiocore/component_creator.h"
#include "audiocore/component_registry.h"
#include "audiocore/generic_component.h"
#include "audiocore/object_creator.h"
#include "components/effect/amplifier/processor.h"
#include "components/effect/delay/processor.h"
#include "components/effect/distortion/processor.h"
#include "components/effect/trance_gate/processor.h"
#include "components/filter/processor.h"
#include "components/generator/multi_osc/processor.h"
#include "components/generator/noise/processor.h"
#include "components/modulation/envelope/processor.h"
#include "components/modulation/lfo/processor.h"
#include "components/modulation/matrix/processor.h"
#include "components/voicing/master/glide_processor.h"
#include "graph/fixed_routes.h"
#include "graph/mixer/processor.h"
#include "graph/slot/component.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"

#include <string>
#include <utility>

namespace Vantle
{

namespace
{
namespace Id = Tolvek::Parameter::ComponentId;
namespace Tables = Tolvek::Parameter;
namespace Comp = Tolvek::Components;
using Tolvek::AudioCore::ComponentCreator;
using Tolvek::AudioCore::ComponentRegistry;
using Tolvek::AudioCore::GenericComponent;
using Tolvek::AudioCore::ObjectCreator;
using Tolvek::Parameter::ParameterTable;

template <typename P>
using Generic = GenericComponent<ObjectCreator<P>>;

template <typename C>
void registerCreator(const char* name)
{
    ComponentRegistry::instance().add(name, std::make_shared<ComponentCreator<C>>());
}

std::shared_ptr<Tolvek::AudioCore::Component> make(const char* name, int32_t id,
                                                   const ParameterTable& table)
{
    return ComponentRegistry::instance().create(name, id, table);
}

// Oscillator 2's Sync Mode and the delay's Sync: forced on, hidden from the host.
constexpr uint32_t kOsc2SyncMode = 9;
constexpr uint32_t kDelaySync = 7;
} // namespace

Component::Component()
{
    registerCreator<Generic<Comp::Effect::Amplifier::Processor>>("Amplifier");
    registerCreator<Generic<Comp::Modulation::Envelope::Processor>>("Envelope");
    registerCreator<Generic<Comp::Modulation::Lfo::Processor>>("Lfo");
    registerCreator<Generic<Comp::Generator::MultiOsc::Processor>>("MultiOsc");
    registerCreator<Generic<Comp::Generator::Noise::Processor>>("Noise");
    registerCreator<Generic<Comp::Filter::Processor>>("Filter");
    registerCreator<Slot::Component>("Slot");
    registerCreator<Slot::FixComponent>("FixSlot");
    registerCreator<Generic<Mixer::Processor>>("Mixer");
    registerCreator<Generic<Comp::Effect::Delay::Processor>>("Delay");
    registerCreator<Generic<Comp::Effect::Distortion::Processor>>("Distortion");
    registerCreator<Generic<Comp::Modulation::Matrix::Processor>>("Matrix");
    registerCreator<GenericComponent<Comp::Voicing::Master::GlideProcessor>>("VoiceMaster");
    registerCreator<Generic<Comp::Effect::TranceGate::Processor>>("TGate");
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
    processor->bind({shared_from_this(), {}});
    return processor;
}

bool Component::build(int32_t /*id*/)
{
    // One voice: its child order is the order in which a voice's modules run.
    auto matrix = make("Matrix", Id::kModMatrix, Tables::MatrixParameters());
    auto addToVoice = [&](const char* name, int32_t id, const ParameterTable& table)
    { matrix->add(make(name, id, table)); };

    for (int32_t id : {Id::kAmpEnv, Id::kFilterEnv, Id::kModEnv})
        addToVoice("Envelope", id, Tables::EnvelopeParameters());
    for (int32_t id : {Id::kLfo1, Id::kLfo2})
        addToVoice("Lfo", id, Tables::LfoParameters());
    // These routes run before the modules they feed, so they act in the same run.
    for (int32_t id : {Id::kKeyTrackToCutoff, Id::kMixerToOsc1Level, Id::kMixerToOsc2Level,
                       Id::kMixerToNoiseLevel})
        addToVoice("FixSlot", id, Tables::SlotParameters());
    addToVoice("Mixer", Id::kMixer, Tables::MixerParameters());
    addToVoice("MultiOsc", Id::kOsc1, Tables::MultiOscParameters());
    addToVoice("MultiOsc", Id::kOsc2, Tables::MultiOscParameters());
    addToVoice("Noise", Id::kNoise, Tables::NoiseParameters());
    addToVoice("Filter", Id::kFilter, Tables::FilterParameters());
    addToVoice("Amplifier", Id::kAmp, Tables::AmplifierParameters());
    for (int32_t id :
         {Id::kAmpEnvToAmpVolume, Id::kKeyTrackToOsc1Pitch, Id::kKeyTrackToOsc2Pitch,
          Id::kPitchBendToOsc2Pitch, Id::kPitchBendToOsc1Pitch, Id::kVelocityToAmpVolume,
          Id::kFilterEnvToCutoff, Id::kExpressionVolumeToAmpVolume, Id::kExpressionPanToAmpPan,
          Id::kExpressionTuningToOsc1Pitch, Id::kExpressionTuningToOsc2Pitch})
        addToVoice("FixSlot", id, Tables::SlotParameters());
    for (int32_t id : Id::kUserSlots)
        addToVoice("Slot", id, Tables::SlotParameters());

    auto voiceMaster = make("VoiceMaster", Id::kVoice, Tables::VoiceMasterParameters());
    voiceMaster->add(std::move(matrix));

    Tolvek::AudioCore::Component::add(std::move(voiceMaster));
    Tolvek::AudioCore::Component::add(
        make("Distortion", Id::kDistortion, Tables::DistortionParameters()));
    Tolvek::AudioCore::Component::add(make("TGate", Id::kStepSeq, Tables::TGateParameters()));
    Tolvek::AudioCore::Component::add(make("Delay", Id::kStereoDelay, Tables::DelayParameters()));

    applyFixedRoutes();
    return true;
}

void Component::applyFixedRoutes()
{
    for (const FixedRoute& route : fixedRoutes())
    {
        if (auto fixed = std::dynamic_pointer_cast<Slot::FixComponent>(find(route.routeId)))
            fixed->setFixedRoute(route.sourcePin, route.targetPin, route.amount);
    }
    if (auto osc2 = find(Id::kOsc2)) osc2->setParameter(kOsc2SyncMode, 1.f);
    if (auto delay = find(Id::kStereoDelay)) delay->setParameter(kDelaySync, 1.f);
}

} // namespace Vantle
