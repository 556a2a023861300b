/*
 * Registers the engine's component creators by name in the process-wide component registry, builds
 * one voice as a Matrix component, and sets up the fixed routes in a built tree. makeVoice creates
 * every child by name through the registry, so registerModules must have run first. Children are
 * added to the matrix in the order of the add calls. Each child gets an id from the component id
 * list and the parameter table for its kind. connectFixedRoutes runs on the finished tree and acts
 * only on components that turn out to be Slot::FixComponent.
 */
#include "graph/voice.h"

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

#include <cstdint>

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

// Generic<P> wraps a processor type in a GenericComponent whose objects come from
// ObjectCreator<P>.
template <typename P>
using Generic = GenericComponent<ObjectCreator<P>>;

template <typename C>
void registerCreator(const char* name)
{
    // The registry is a single shared instance, so a registration here affects every later create
    // call by that name, including those in makeVoice.
    ComponentRegistry::instance().add(name, std::make_shared<ComponentCreator<C>>());
}
} // namespace

void registerModules()
{
    registerCreator<Generic<Comp::Effect::Amplifier::Processor>>("Amplifier");
    registerCreator<Generic<Comp::Modulation::Envelope::Processor>>("Envelope");
    registerCreator<Generic<Comp::Modulation::Lfo::Processor>>("Lfo");
    registerCreator<Generic<Comp::Generator::MultiOsc::Processor>>("MultiOsc");
    registerCreator<Generic<Comp::Generator::Noise::Processor>>("Noise");
    registerCreator<Generic<Comp::Filter::Processor>>("Filter");
    // "FixSlot" must create Slot::FixComponent, because connectFixedRoutes finds fixed routes by
    // casting to that type.
    registerCreator<Slot::Component>("Slot");
    registerCreator<Slot::FixComponent>("FixSlot");
    registerCreator<Generic<Mixer::Processor>>("Mixer");
    registerCreator<Generic<Comp::Effect::Delay::Processor>>("Delay");
    registerCreator<Generic<Comp::Effect::Distortion::Processor>>("Distortion");
    registerCreator<Generic<Comp::Modulation::Matrix::Processor>>("Matrix");
    // Unlike the other processors, GlideProcessor is given to GenericComponent directly, without
    // ObjectCreator.
    registerCreator<GenericComponent<Comp::Voicing::Master::GlideProcessor>>("VoiceMaster");
    registerCreator<Generic<Comp::Effect::TranceGate::Processor>>("TGate");
}

std::shared_ptr<Tolvek::AudioCore::Component> makeVoice(const VoiceModules& modules)
{
    auto& registry = ComponentRegistry::instance();
    // The matrix is always created and is the root that is returned; its name is never taken from
    // VoiceModules.
    auto matrix = registry.create("Matrix", Id::kModMatrix, Tables::MatrixParameters());
    auto add = [&](const char* name, int32_t id, const ParameterTable& table)
    {
        // A null creator name from VoiceModules drops that child and its id from the tree. The
        // literal names passed below are never null.
        if (name) matrix->add(registry.create(name, id, table));
    };

    // The three envelopes share one creator name and one parameter table and differ only in id.
    for (int32_t id : {Id::kAmpEnv, Id::kFilterEnv, Id::kModEnv})
        add(modules.envelope, id, Tables::EnvelopeParameters());
    for (int32_t id : {Id::kLfo1, Id::kLfo2})
        add(modules.lfo, id, Tables::LfoParameters());
    // These routes run before the modules they feed, so they act in the same run.
    for (int32_t id : {Id::kKeyTrackToCutoff, Id::kMixerToOsc1Level, Id::kMixerToOsc2Level,
                       Id::kMixerToNoiseLevel})
        add("FixSlot", id, Tables::SlotParameters());
    // The mixer comes after the routes that feed it and before the oscillators and noise whose
    // levels those routes set.
    add("Mixer", Id::kMixer, Tables::MixerParameters());
    add(modules.osc1, Id::kOsc1, Tables::MultiOscParameters());
    add(modules.osc2, Id::kOsc2, Tables::MultiOscParameters());
    add(modules.noise, Id::kNoise, Tables::NoiseParameters());
    add(modules.filter, Id::kFilter, Tables::FilterParameters());
    add(modules.amplifier, Id::kAmp, Tables::AmplifierParameters());
    // These fixed routes are added after every sound module.
    for (int32_t id :
         {Id::kAmpEnvToAmpVolume, Id::kKeyTrackToOsc1Pitch, Id::kKeyTrackToOsc2Pitch,
          Id::kPitchBendToOsc2Pitch, Id::kPitchBendToOsc1Pitch, Id::kVelocityToAmpVolume,
          Id::kFilterEnvToCutoff, Id::kExpressionVolumeToAmpVolume, Id::kExpressionPanToAmpPan,
          Id::kExpressionTuningToOsc1Pitch, Id::kExpressionTuningToOsc2Pitch})
        add("FixSlot", id, Tables::SlotParameters());
    // The user slots are created as plain Slot, so the cast in connectFixedRoutes never matches
    // them.
    for (int32_t id : Id::kUserSlots)
        add("Slot", id, Tables::SlotParameters());
    // The fixed routes are still unset here; the caller passes the tree to connectFixedRoutes.
    return matrix;
}

void connectFixedRoutes(Tolvek::AudioCore::Component& root)
{
    for (const FixedRoute& route : fixedRoutes())
    {
        // If an id is not found below root, or the component found is not a FixComponent,
        // dynamic_pointer_cast yields null and that route is skipped without error.
        if (auto fixed = std::dynamic_pointer_cast<Slot::FixComponent>(root.find(route.routeId)))
            fixed->setFixedRoute(route.sourcePin, route.targetPin, route.amount);
    }
}

} // namespace Vantle
