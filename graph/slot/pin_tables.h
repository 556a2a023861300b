#pragma once

// Pin ids that the user slots' Source and Target lists name, index for index
// with the lists (ModSourceList, ModTargetList). Entry 0 ("---") is pin id 0,
// which no module registers, so such a slot stays unconnected.

#include "audiocore/make_id.h"
#include "components/modulation/pin_lists.h"
#include "parameter/component_ids.h"

#include <array>
#include <cstdint>

namespace Vantle::Slot
{

namespace PinTableRows
{
using namespace Tolvek::Components::Modulation;
using namespace Tolvek::Parameter::ComponentId;

constexpr int32_t pin(int32_t index, int32_t moduleId) noexcept
{
    return Tolvek::AudioCore::makeId(index, moduleId);
}

inline constexpr std::array<int32_t, 14> kSources{
    0,                                             // "---"
    pin(MatrixPin::kKeyTrack, kModMatrix),         // "KeyTrack"
    pin(MatrixPin::kVelocity, kModMatrix),         // "Velocity"
    pin(MatrixPin::kPitchBend, kModMatrix),        // "PitchBend"
    pin(MatrixPin::kModWheel, kModMatrix),         // "ModWheel"
    pin(MatrixPin::kAfterTouch, kModMatrix),       // "AfterTouch"
    pin(MatrixPin::kPolyPressure, kModMatrix),     // "PolyPressure"
    pin(MatrixPin::kExpressionCustom, kModMatrix), // "NoteExprCustom"
    pin(EnvelopePin::kOutput, kAmpEnv),            // "AmpEnv"
    pin(EnvelopePin::kOutput, kFilterEnv),         // "FilterEnv"
    pin(EnvelopePin::kOutput, kModEnv),            // "ModEnv"
    pin(LfoPin::kOutput, kLfo1),                   // "Lfo1"
    pin(LfoPin::kOutput, kLfo2),                   // "Lfo2"
    pin(MatrixPin::kConstant, kModMatrix),         // "Constant1"
};

inline constexpr std::array<int32_t, 33> kTargets{
    0,                                          // "---"
    pin(OscillatorPin::kPitch, kOsc1),          // "Osc1.Pitch"
    pin(OscillatorPin::kWidth, kOsc1),          // "Osc1.Width"
    pin(OscillatorPin::kDensity, kOsc1),        // "Osc1.Density"
    pin(OscillatorPin::kSpread, kOsc1),         // "Osc1.Spread"
    pin(OscillatorPin::kPitch, kOsc2),          // "Osc2.Pitch"
    pin(OscillatorPin::kWidth, kOsc2),          // "Osc2.Width"
    pin(OscillatorPin::kDensity, kOsc2),        // "Osc2.Density"
    pin(OscillatorPin::kSpread, kOsc2),         // "Osc2.Spread"
    pin(OscillatorPin::kSync, kOsc2),           // "Osc2.Sync"
    pin(NoisePin::kColor, kNoise),              // "Noise.Color"
    pin(FilterPin::kCutoff, kFilter),           // "Filter.Cutoff"
    pin(FilterPin::kResonance, kFilter),        // "Filter.Reso"
    pin(SlotPin::kDepth, kFilterEnvToCutoff),   // "Filter.EnvAmt"
    pin(SlotPin::kDepth, kKeyTrackToCutoff),    // "Filter.KeyTrk"
    pin(LfoPin::kSpeed, kLfo1),                 // "Lfo1.Speed"
    pin(LfoPin::kSpeed, kLfo2),                 // "Lfo2.Speed"
    pin(LfoPin::kSecondSpeed, kLfo1),           // "Lfo1.Speed*"
    pin(LfoPin::kSecondSpeed, kLfo2),           // "Lfo2.Speed*"
    pin(SlotPin::kDepth, kSlot1),               // "Slot1.Depth"
    pin(SlotPin::kDepth, kSlot2),               // "Slot2.Depth"
    pin(SlotPin::kDepth, kSlot3),               // "Slot3.Depth"
    pin(SlotPin::kDepth, kSlot4),               // "Slot4.Depth"
    pin(SlotPin::kDepth, kSlot5),               // "Slot5.Depth"
    pin(SlotPin::kDepth, kSlot6),               // "Slot6.Depth"
    pin(SlotPin::kDepth, kSlot7),               // "Slot7.Depth"
    pin(SlotPin::kDepth, kSlot8),               // "Slot8.Depth"
    pin(MixerPin::kBalance, kMixer),            // "Mixer.O1:O2"
    pin(MixerPin::kOscLevel, kMixer),           // "Mixer.O1+O2"
    pin(MixerPin::kNoise, kMixer),              // "Mixer.Noise"
    pin(AmplifierPin::kVolume, kAmp),           // "Amp.Volume"
    pin(AmplifierPin::kPan, kAmp),              // "Amp.Pan"
    pin(SlotPin::kDepth, kVelocityToAmpVolume), // "Amp.VelAmt"
};
} // namespace PinTableRows

inline constexpr const std::array<int32_t, 14>& ModSourcePinTable = PinTableRows::kSources;
inline constexpr const std::array<int32_t, 33>& ModTargetPinTable = PinTableRows::kTargets;

} // namespace Vantle::Slot
