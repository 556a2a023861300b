/*
 * Holds the fifteen fixed modulation routes as a constexpr table. Each row names the id of the
 * slot component that carries the route, a source pin, a target pin and a normalized depth. Pin
 * ids come from makeId with a pin index and a module id. An amount of 1.0 passes the source at
 * full strength, while 0.5 leaves the route at zero until its editor control moves it. fixedRoutes
 * hands the table out by reference, in the order the routes are applied.
 */
#include "graph/fixed_routes.h"

#include "audiocore/make_id.h"
#include "components/modulation/pin_lists.h"
#include "parameter/component_ids.h"

namespace Vantle
{

namespace
{
namespace Id = Tolvek::Parameter::ComponentId;
using namespace Tolvek::Components::Modulation;

constexpr int32_t pin(int32_t index, int32_t moduleId) noexcept
{
    return Tolvek::AudioCore::makeId(index, moduleId);
}

// Shared endpoints: key track feeds both oscillator pitches and the cutoff, and the amp volume
// receives the amp envelope, velocity and expression volume.
constexpr int32_t kKeyTrack = pin(MatrixPin::kKeyTrack, Id::kModMatrix);
constexpr int32_t kPitchBend = pin(MatrixPin::kPitchBend, Id::kModMatrix);
constexpr int32_t kTuning = pin(MatrixPin::kExpressionTuning, Id::kModMatrix);
constexpr int32_t kAmpVolume = pin(AmplifierPin::kVolume, Id::kAmp);
constexpr int32_t kOsc1Pitch = pin(OscillatorPin::kPitch, Id::kOsc1);
constexpr int32_t kOsc2Pitch = pin(OscillatorPin::kPitch, Id::kOsc2);
constexpr int32_t kCutoff = pin(FilterPin::kCutoff, Id::kFilter);

// Velocity, filter envelope and key track on the cutoff start at 0 %: they are
// the editor's VELAMT, ENVAMT and KEYTRK controls.
constexpr std::array<FixedRoute, 15> kRoutes{{
    {Id::kAmpEnvToAmpVolume, pin(EnvelopePin::kOutput, Id::kAmpEnv), kAmpVolume, 1.f},
    {Id::kKeyTrackToOsc1Pitch, kKeyTrack, kOsc1Pitch, 1.f},
    {Id::kKeyTrackToOsc2Pitch, kKeyTrack, kOsc2Pitch, 1.f},
    {Id::kPitchBendToOsc2Pitch, kPitchBend, kOsc2Pitch, 1.f},
    {Id::kPitchBendToOsc1Pitch, kPitchBend, kOsc1Pitch, 1.f},
    {Id::kVelocityToAmpVolume, pin(MatrixPin::kVelocity, Id::kModMatrix), kAmpVolume, 0.5f},
    {Id::kFilterEnvToCutoff, pin(EnvelopePin::kOutput, Id::kFilterEnv), kCutoff, 0.5f},
    {Id::kKeyTrackToCutoff, kKeyTrack, kCutoff, 0.5f},
    {Id::kMixerToOsc1Level, pin(MixerPin::kOsc1Level, Id::kMixer),
     pin(OscillatorPin::kLevel, Id::kOsc1), 1.f},
    {Id::kMixerToOsc2Level, pin(MixerPin::kOsc2Level, Id::kMixer),
     pin(OscillatorPin::kLevel, Id::kOsc2), 1.f},
    {Id::kMixerToNoiseLevel, pin(MixerPin::kNoiseLevel, Id::kMixer),
     pin(NoisePin::kLevel, Id::kNoise), 1.f},
    {Id::kExpressionVolumeToAmpVolume, pin(MatrixPin::kExpressionVolume, Id::kModMatrix),
     kAmpVolume, 1.f},
    {Id::kExpressionPanToAmpPan, pin(MatrixPin::kExpressionPan, Id::kModMatrix),
     pin(AmplifierPin::kPan, Id::kAmp), 1.f},
    {Id::kExpressionTuningToOsc1Pitch, kTuning, kOsc1Pitch, 1.f},
    {Id::kExpressionTuningToOsc2Pitch, kTuning, kOsc2Pitch, 1.f},
}};
} // namespace

// A reference to the namespace-scope constexpr table, valid for the program's lifetime.
const std::array<FixedRoute, 15>& fixedRoutes() noexcept
{
    return kRoutes;
}

} // namespace Vantle
