#pragma once

// Module ids of the engine graph. An id is also the controller's unit id and
// the low 16 bits of every parameter tag and pin id of its module, so these
// numbers are part of saved states and MIDI maps and never change.

#include <array>
#include <cstdint>

namespace Tolvek::Parameter
{

namespace ComponentId
{
inline constexpr int32_t kRoot = 0;
inline constexpr int32_t kOsc1 = 1;
inline constexpr int32_t kOsc2 = 2;
inline constexpr int32_t kNoise = 3;
inline constexpr int32_t kAmpEnv = 4;
inline constexpr int32_t kFilterEnv = 5;
inline constexpr int32_t kFilter = 6;
inline constexpr int32_t kLfo1 = 7;
inline constexpr int32_t kAmp = 8;
inline constexpr int32_t kModMatrix = 9;
inline constexpr int32_t kMixer = 10;
inline constexpr int32_t kLfo2 = 11;
inline constexpr int32_t kVoice = 13;
inline constexpr int32_t kModEnv = 29;
inline constexpr int32_t kDistortion = 36;
inline constexpr int32_t kStereoDelay = 37;
inline constexpr int32_t kStepSeq = 44;

// User modulation slots Slot1..Slot8 (28 is followed by 30: 29 is ModEnv).
inline constexpr int32_t kSlot1 = 23;
inline constexpr int32_t kSlot2 = 24;
inline constexpr int32_t kSlot3 = 25;
inline constexpr int32_t kSlot4 = 26;
inline constexpr int32_t kSlot5 = 27;
inline constexpr int32_t kSlot6 = 28;
inline constexpr int32_t kSlot7 = 30;
inline constexpr int32_t kSlot8 = 31;

// Fixed modulation routes, named source to target.
inline constexpr int32_t kAmpEnvToAmpVolume = 14;
inline constexpr int32_t kKeyTrackToOsc1Pitch = 15;
inline constexpr int32_t kKeyTrackToOsc2Pitch = 16;
inline constexpr int32_t kPitchBendToOsc2Pitch = 19;
inline constexpr int32_t kPitchBendToOsc1Pitch = 20;
inline constexpr int32_t kVelocityToAmpVolume = 21; // editor "VELAMT"
inline constexpr int32_t kFilterEnvToCutoff = 22;   // editor "ENVAMT"
inline constexpr int32_t kKeyTrackToCutoff = 32;    // editor "KEYTRK"
inline constexpr int32_t kMixerToOsc1Level = 33;
inline constexpr int32_t kMixerToOsc2Level = 34;
inline constexpr int32_t kMixerToNoiseLevel = 35;
inline constexpr int32_t kExpressionVolumeToAmpVolume = 39;
inline constexpr int32_t kExpressionPanToAmpPan = 40;
inline constexpr int32_t kExpressionTuningToOsc1Pitch = 41;
inline constexpr int32_t kExpressionTuningToOsc2Pitch = 42;

inline constexpr std::array<int32_t, 8> kUserSlots{kSlot1, kSlot2, kSlot3, kSlot4,
                                                   kSlot5, kSlot6, kSlot7, kSlot8};

inline constexpr std::array<int32_t, 15> kFixedRoutes{
    kAmpEnvToAmpVolume,          kKeyTrackToOsc1Pitch,
    kKeyTrackToOsc2Pitch,        kPitchBendToOsc2Pitch,
    kPitchBendToOsc1Pitch,       kVelocityToAmpVolume,
    kFilterEnvToCutoff,          kKeyTrackToCutoff,
    kMixerToOsc1Level,           kMixerToOsc2Level,
    kMixerToNoiseLevel,          kExpressionVolumeToAmpVolume,
    kExpressionPanToAmpPan,      kExpressionTuningToOsc1Pitch,
    kExpressionTuningToOsc2Pitch};
} // namespace ComponentId

// Host parameter tag (and pin id): index in the high 16 bits, module id in
// the low 16.
constexpr int32_t makeTag(int32_t index, int32_t moduleId) noexcept
{
    return static_cast<int32_t>((static_cast<uint32_t>(index) << 16) |
                                (static_cast<uint32_t>(moduleId) & 0xFFFFu));
}

} // namespace Tolvek::Parameter
