#pragma once

// The modulation pins every module processor declares, one list per module
// type, with named pin indices. A module copies its list into the binding
// before the base bind (binding.pins = makePinList(kFilterPins)); the
// modulation matrix then creates one pin object per entry. Sources and
// targets are numbered separately, so a module may have a source and a
// target with the same index. The order of a list decides only the order of
// registration. Pin ids pack the index with the module id, so the indices
// are part of every saved modulation route and never change.

#include "audiocore/connection/pin_descriptor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tolvek::Components::Modulation
{

using AudioCore::Connection::PinDescriptor;

// PinDescriptor fields: pin index, bipolar, isSource, combine.
inline constexpr int32_t kUnipolar = 0;
inline constexpr int32_t kBipolar = 1;
inline constexpr int32_t kTarget = 0;
inline constexpr int32_t kSource = 1;
inline constexpr int32_t kAdditive = 0;
inline constexpr int32_t kMultiplicative = 1;

constexpr PinDescriptor sourcePin(int32_t index, int32_t polarity) noexcept
{
    return {index, polarity, kSource, kAdditive};
}

constexpr PinDescriptor targetPin(int32_t index, int32_t polarity, int32_t combine) noexcept
{
    return {index, polarity, kTarget, combine};
}

template <std::size_t N>
std::vector<PinDescriptor> makePinList(const std::array<PinDescriptor, N>& pins)
{
    return {pins.begin(), pins.end()};
}

// Osc1, Osc2: all targets.
namespace OscillatorPin
{
inline constexpr int32_t kLevel = 0;   // gain factor, neutral 1
inline constexpr int32_t kPitch = 1;   // offset in key units: 1.0 = 64 semitones
inline constexpr int32_t kDensity = 2; // added to Density, normalized
inline constexpr int32_t kSpread = 3;  // added to Spread, normalized
inline constexpr int32_t kWidth = 4;   // added to Width, normalized
inline constexpr int32_t kSync = 5;    // added to Sync, normalized
} // namespace OscillatorPin

inline constexpr std::array<PinDescriptor, 6> kOscillatorPins{
    targetPin(OscillatorPin::kPitch, kBipolar, kAdditive),
    targetPin(OscillatorPin::kLevel, kUnipolar, kMultiplicative),
    targetPin(OscillatorPin::kDensity, kUnipolar, kAdditive),
    targetPin(OscillatorPin::kSpread, kUnipolar, kAdditive),
    targetPin(OscillatorPin::kWidth, kUnipolar, kAdditive),
    targetPin(OscillatorPin::kSync, kUnipolar, kAdditive),
};

namespace NoisePin
{
inline constexpr int32_t kLevel = 0; // target: gain factor, neutral 1
inline constexpr int32_t kColor = 1; // target: 1.0 moves the colour by 10
} // namespace NoisePin

inline constexpr std::array<PinDescriptor, 2> kNoisePins{
    targetPin(NoisePin::kLevel, kUnipolar, kMultiplicative),
    targetPin(NoisePin::kColor, kBipolar, kAdditive),
};

// AmpEnv, FilterEnv, ModEnv.
namespace EnvelopePin
{
inline constexpr int32_t kOutput = 0; // source: the level, 0..1
} // namespace EnvelopePin

inline constexpr std::array<PinDescriptor, 1> kEnvelopePins{
    sourcePin(EnvelopePin::kOutput, kUnipolar),
};

namespace FilterPin
{
inline constexpr int32_t kCutoff = 0;    // target: octaves of the cutoff's modulation range
inline constexpr int32_t kResonance = 1; // target: added to the knob
} // namespace FilterPin

inline constexpr std::array<PinDescriptor, 2> kFilterPins{
    targetPin(FilterPin::kCutoff, kUnipolar, kAdditive),
    targetPin(FilterPin::kResonance, kBipolar, kAdditive),
};

// Lfo1, Lfo2. The speed targets move the free rate in octaves, or step through
// the note lengths while synced.
namespace LfoPin
{
inline constexpr int32_t kOutput = 0;      // source
inline constexpr int32_t kSpeed = 0;       // target ("Lfo1.Speed")
inline constexpr int32_t kSecondSpeed = 1; // target ("Lfo1.Speed*")
} // namespace LfoPin

inline constexpr std::array<PinDescriptor, 3> kLfoPins{
    sourcePin(LfoPin::kOutput, kBipolar),
    targetPin(LfoPin::kSpeed, kBipolar, kAdditive),
    targetPin(LfoPin::kSecondSpeed, kUnipolar, kAdditive),
};

namespace AmplifierPin
{
inline constexpr int32_t kVolume = 0; // target: gain factor, neutral 1
inline constexpr int32_t kPan = 1;    // target: pan offset
} // namespace AmplifierPin

inline constexpr std::array<PinDescriptor, 2> kAmplifierPins{
    targetPin(AmplifierPin::kVolume, kUnipolar, kMultiplicative),
    targetPin(AmplifierPin::kPan, kBipolar, kAdditive),
};

// The modulation matrix's own sources (ModMatrix).
namespace MatrixPin
{
inline constexpr int32_t kVelocity = 0;
inline constexpr int32_t kKeyTrack = 1;
inline constexpr int32_t kPitchBend = 2;
inline constexpr int32_t kModWheel = 3;
inline constexpr int32_t kPolyPressure = 4;
inline constexpr int32_t kAfterTouch = 5;
inline constexpr int32_t kExpressionVolume = 6;
inline constexpr int32_t kExpressionPan = 7;
inline constexpr int32_t kExpressionTuning = 8;
inline constexpr int32_t kExpressionCustom = 9;
inline constexpr int32_t kConstant = 10;
inline constexpr int32_t kAuxIn = 11;
inline constexpr int32_t kCount = 12;
} // namespace MatrixPin

inline constexpr std::array<PinDescriptor, MatrixPin::kCount> kMatrixPins{
    sourcePin(MatrixPin::kVelocity, kUnipolar),
    sourcePin(MatrixPin::kKeyTrack, kBipolar),
    sourcePin(MatrixPin::kPitchBend, kBipolar),
    sourcePin(MatrixPin::kModWheel, kUnipolar),
    sourcePin(MatrixPin::kPolyPressure, kUnipolar),
    sourcePin(MatrixPin::kAfterTouch, kUnipolar),
    sourcePin(MatrixPin::kExpressionVolume, kUnipolar),
    sourcePin(MatrixPin::kExpressionPan, kBipolar),
    sourcePin(MatrixPin::kExpressionTuning, kBipolar),
    sourcePin(MatrixPin::kExpressionCustom, kUnipolar),
    sourcePin(MatrixPin::kConstant, kUnipolar),
    sourcePin(MatrixPin::kAuxIn, kUnipolar),
};

namespace MixerPin
{
inline constexpr int32_t kOsc1Level = 0;  // source
inline constexpr int32_t kOsc2Level = 1;  // source
inline constexpr int32_t kNoiseLevel = 2; // source
inline constexpr int32_t kBalance = 0;    // target ("Mixer.O1:O2")
inline constexpr int32_t kOscLevel = 1;   // target ("Mixer.O1+O2")
inline constexpr int32_t kNoise = 2;      // target ("Mixer.Noise")
} // namespace MixerPin

inline constexpr std::array<PinDescriptor, 6> kMixerPins{
    sourcePin(MixerPin::kOsc1Level, kUnipolar),
    sourcePin(MixerPin::kOsc2Level, kUnipolar),
    sourcePin(MixerPin::kNoiseLevel, kUnipolar),
    targetPin(MixerPin::kBalance, kBipolar, kAdditive),
    targetPin(MixerPin::kOscLevel, kUnipolar, kMultiplicative),
    targetPin(MixerPin::kNoise, kUnipolar, kMultiplicative),
};

// User slots and fixed routes: their Depth is itself a modulation target.
namespace SlotPin
{
inline constexpr int32_t kDepth = 0; // target
} // namespace SlotPin

inline constexpr std::array<PinDescriptor, 1> kSlotPins{
    targetPin(SlotPin::kDepth, kBipolar, kAdditive),
};

} // namespace Tolvek::Components::Modulation
