#pragma once

// One voice as the engine graph builds it, with probes standing in for the
// oscillators, noise, filter, envelopes, LFOs and amplifier, and the real
// matrix, mixer, user slots and fixed routes. Children in the graph's order:
// envelopes, LFOs, routes 32..35, mixer, oscillators, noise, filter,
// amplifier, the remaining routes, the user slots.

#include "audiocore/make_id.h"
#include "components/modulation/matrix/processor.h"
#include "components/modulation/pin_lists.h"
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

struct FixedRouteRow
{
    int32_t routeId;
    int32_t sourcePin;
    int32_t targetPin;
    float amount; // normalized Depth: 1 = +100 %, 0.5 = 0 %
};

namespace ProbeVoiceDetail
{
namespace Id = Tolvek::Parameter::ComponentId;
using namespace Tolvek::Components::Modulation;
constexpr int32_t pin(int32_t index, int32_t moduleId) noexcept
{
    return Tolvek::AudioCore::makeId(index, moduleId);
}
} // namespace ProbeVoiceDetail

// The engine's fixed routes, in the order they are applied.
inline constexpr std::array<FixedRouteRow, 15> kFixedRouteRows = []
{
    using namespace ProbeVoiceDetail;
    const int32_t keyTrack = pin(MatrixPin::kKeyTrack, Id::kModMatrix);
    const int32_t bend = pin(MatrixPin::kPitchBend, Id::kModMatrix);
    const int32_t tuning = pin(MatrixPin::kExpressionTuning, Id::kModMatrix);
    const int32_t ampVolume = pin(AmplifierPin::kVolume, Id::kAmp);
    const int32_t osc1Pitch = pin(OscillatorPin::kPitch, Id::kOsc1);
    const int32_t osc2Pitch = pin(OscillatorPin::kPitch, Id::kOsc2);
    const int32_t cutoff = pin(FilterPin::kCutoff, Id::kFilter);
    return std::array<FixedRouteRow, 15>{{
        {Id::kAmpEnvToAmpVolume, pin(EnvelopePin::kOutput, Id::kAmpEnv), ampVolume, 1.f},
        {Id::kKeyTrackToOsc1Pitch, keyTrack, osc1Pitch, 1.f},
        {Id::kKeyTrackToOsc2Pitch, keyTrack, osc2Pitch, 1.f},
        {Id::kPitchBendToOsc2Pitch, bend, osc2Pitch, 1.f},
        {Id::kPitchBendToOsc1Pitch, bend, osc1Pitch, 1.f},
        {Id::kVelocityToAmpVolume, pin(MatrixPin::kVelocity, Id::kModMatrix), ampVolume, 0.5f},
        {Id::kFilterEnvToCutoff, pin(EnvelopePin::kOutput, Id::kFilterEnv), cutoff, 0.5f},
        {Id::kKeyTrackToCutoff, keyTrack, cutoff, 0.5f},
        {Id::kMixerToOsc1Level, pin(MixerPin::kOsc1Level, Id::kMixer),
         pin(OscillatorPin::kLevel, Id::kOsc1), 1.f},
        {Id::kMixerToOsc2Level, pin(MixerPin::kOsc2Level, Id::kMixer),
         pin(OscillatorPin::kLevel, Id::kOsc2), 1.f},
        {Id::kMixerToNoiseLevel, pin(MixerPin::kNoiseLevel, Id::kMixer),
         pin(NoisePin::kLevel, Id::kNoise), 1.f},
        {Id::kExpressionVolumeToAmpVolume, pin(MatrixPin::kExpressionVolume, Id::kModMatrix),
         ampVolume, 1.f},
        {Id::kExpressionPanToAmpPan, pin(MatrixPin::kExpressionPan, Id::kModMatrix),
         pin(AmplifierPin::kPan, Id::kAmp), 1.f},
        {Id::kExpressionTuningToOsc1Pitch, tuning, osc1Pitch, 1.f},
        {Id::kExpressionTuningToOsc2Pitch, tuning, osc2Pitch, 1.f},
    }};
}();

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

    for (const FixedRouteRow& row : kFixedRouteRows)
    {
        if (auto fixed = std::dynamic_pointer_cast<FixComponent>(matrix->find(row.routeId)))
            fixed->setFixedRoute(row.sourcePin, row.targetPin, row.amount);
    }
    return matrix;
}

} // namespace Vantle::Test
