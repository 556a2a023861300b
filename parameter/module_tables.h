#pragma once

// One parameter table per module type. A table carries no module id: every
// module of a type shares it, and the tag of a row is makeTag(index, id).
// Each table is built on its first call (thread-safe), after the converters
// and computed defaults it copies, and never changes afterwards.

#include "parameter/parameter_spec.h"

namespace Tolvek::Parameter
{

const ParameterTable& MultiOscParameters();    // Osc1, Osc2
const ParameterTable& NoiseParameters();       // Noise
const ParameterTable& MixerParameters();       // Mixer
const ParameterTable& FilterParameters();      // Filter
const ParameterTable& AmplifierParameters();   // Amp
const ParameterTable& EnvelopeParameters();    // AmpEnv, FilterEnv, ModEnv
const ParameterTable& LfoParameters();         // Lfo1, Lfo2
const ParameterTable& MatrixParameters();      // ModMatrix
const ParameterTable& SlotParameters();        // user slots and fixed routes
const ParameterTable& VoiceMasterParameters(); // Voice
const ParameterTable& DistortionParameters();  // Distortion
const ParameterTable& DelayParameters();       // StereoDelay
const ParameterTable& TGateParameters();       // StepSeq

} // namespace Tolvek::Parameter
