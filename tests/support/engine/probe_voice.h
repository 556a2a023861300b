#pragma once

// One voice as the engine graph builds it, with probes standing in for the
// oscillators, noise, filter, envelopes, LFOs and amplifier, and the real
// matrix, mixer, user slots and fixed routes. Children in the graph's order:
// envelopes, LFOs, routes 32..35, mixer, oscillators, noise, filter,
// amplifier, the remaining routes, the user slots.

#include "audiocore/make_id.h"
#include "components/modulation/matrix/processor.h"
#include "components/modulation/pin_lists.h"
#include "graph/fixed_routes.h"
#include "graph/mixer/processor.h"
#include "graph/slot/component.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/support/engine/pin_probe.h"
#include "tests/support/engine/voice_driver.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantle::Test
{

template <typename P>
void addProbe(Tolvek::AudioCore::Component& parent, int32_t id)
{
    static const Tolvek::Parameter::ParameterTable kNoParameters;
    parent.add(makeModule<GenericModule<P>>(id, kNoParameters));
}

// The Matrix component of a voice, its subtree built and the fixed routes
// applied; createProcessor() on it makes one voice.
inline std::shared_ptr<Tolvek::AudioCore::Component> makeProbeVoiceComponent()
{
    namespace Id = Tolvek::Parameter::ComponentId;
    namespace Tables = Tolvek::Parameter;
    using Vantle::Slot::FixComponent;

    auto matrix = makeModule<GenericModule<Tolvek::Components::Modulation::Matrix::Processor>>(
        Id::kModMatrix, Tables::MatrixParameters());
    auto addRoute = [&](int32_t id)
    { matrix->add(makeModule<FixComponent>(id, Tables::SlotParameters())); };

    for (int32_t id : {Id::kAmpEnv, Id::kFilterEnv, Id::kModEnv})
        addProbe<EnvelopeProbe>(*matrix, id);
    addProbe<LfoProbe>(*matrix, Id::kLfo1);
    addProbe<LfoProbe>(*matrix, Id::kLfo2);
    for (int32_t id : {Id::kKeyTrackToCutoff, Id::kMixerToOsc1Level, Id::kMixerToOsc2Level,
                       Id::kMixerToNoiseLevel})
        addRoute(id);
    matrix->add(
        makeModule<GenericModule<Vantle::Mixer::Processor>>(Id::kMixer, Tables::MixerParameters()));
    addProbe<OscillatorProbe>(*matrix, Id::kOsc1);
    addProbe<OscillatorProbe>(*matrix, Id::kOsc2);
    addProbe<NoiseProbe>(*matrix, Id::kNoise);
    addProbe<FilterProbe>(*matrix, Id::kFilter);
    addProbe<AmplifierProbe>(*matrix, Id::kAmp);
    for (int32_t id :
         {Id::kAmpEnvToAmpVolume, Id::kKeyTrackToOsc1Pitch, Id::kKeyTrackToOsc2Pitch,
          Id::kPitchBendToOsc2Pitch, Id::kPitchBendToOsc1Pitch, Id::kVelocityToAmpVolume,
          Id::kFilterEnvToCutoff, Id::kExpressionVolumeToAmpVolume, Id::kExpressionPanToAmpPan,
          Id::kExpressionTuningToOsc1Pitch, Id::kExpressionTuningToOsc2Pitch})
        addRoute(id);
    for (int32_t id : Id::kUserSlots)
        matrix->add(makeModule<Vantle::Slot::Component>(id, Tables::SlotParameters()));

    for (const Vantle::FixedRoute& row : Vantle::fixedRoutes())
    {
        if (auto fixed = std::dynamic_pointer_cast<FixComponent>(matrix->find(row.routeId)))
            fixed->setFixedRoute(row.sourcePin, row.targetPin, row.amount);
    }
    return matrix;
}

} // namespace Vantle::Test
