#pragma once

// One voice of the module tree: the modulation matrix with its children in processing order
// (envelopes, LFOs, the routes that feed the oscillators, mixer, oscillators, noise, filter,
// amplifier, the remaining fixed routes, the user slots), made by creator name through the
// component registry. The sound modules' creator names can be swapped for stand-ins a test
// registered; the matrix, mixer and slots are always the engine's. [ui]

#include "audiocore/component.h"

#include <memory>

namespace Vantle
{

// Creator names of a voice's sound modules; null leaves the module out.
struct VoiceModules
{
    const char* envelope = "Envelope"; // AmpEnv, FilterEnv, ModEnv
    const char* lfo = "Lfo";           // Lfo1, Lfo2
    const char* osc1 = "MultiOsc";
    const char* osc2 = "MultiOsc";
    const char* noise = "Noise";
    const char* filter = "Filter";
    const char* amplifier = "Amplifier";
};

// Registers the engine's module creators under their names, replacing earlier ones.
void registerModules();

// The Matrix component of one voice; its fixed routes are not yet connected. Throws what the
// registry throws for a name it does not know or a failed allocation.
std::shared_ptr<Tolvek::AudioCore::Component> makeVoice(const VoiceModules& modules = {});

// Connects the fixed modulation routes found below root.
void connectFixedRoutes(Tolvek::AudioCore::Component& root);

} // namespace Vantle
