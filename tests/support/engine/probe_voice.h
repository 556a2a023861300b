#pragma once

// One voice as the engine graph builds it, with probes standing in for the
// oscillators, noise, filter, envelopes, LFOs and amplifier, and the real
// matrix, mixer, user slots and fixed routes.

#include "graph/voice.h"
#include "tests/support/engine/pin_probe.h"

#include <memory>

namespace Vantle::Test
{

// The Matrix component of a voice as the engine graph builds it, probes in the
// sound modules' places, its fixed routes connected; createProcessor() on it
// makes one voice.
inline std::shared_ptr<Tolvek::AudioCore::Component> makeProbeVoiceComponent()
{
    Vantle::registerModules();
    registerModule<EnvelopeProbe>("EnvelopeProbe");
    registerModule<LfoProbe>("LfoProbe");
    registerModule<OscillatorProbe>("OscillatorProbe");
    registerModule<NoiseProbe>("NoiseProbe");
    registerModule<FilterProbe>("FilterProbe");
    registerModule<AmplifierProbe>("AmplifierProbe");

    auto matrix = Vantle::makeVoice({.envelope = "EnvelopeProbe",
                                     .lfo = "LfoProbe",
                                     .osc1 = "OscillatorProbe",
                                     .osc2 = "OscillatorProbe",
                                     .noise = "NoiseProbe",
                                     .filter = "FilterProbe",
                                     .amplifier = "AmplifierProbe"});
    Vantle::connectFixedRoutes(*matrix);
    return matrix;
}

} // namespace Vantle::Test
