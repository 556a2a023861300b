#pragma once

// The product's audio processor: one event input "Event In 1" (16 MIDI
// channels), one stereo output "Audio Out 1", the synthesizer's engine graph
// and a state document stamped with the processor class id and "2023.10".
// An accepted set-up also sets the rate of the process-wide wavetables.
//
// initialize may run again after terminate (hosts and validators cycle it):
// the buses and the engine graph are made once per instance, so a second
// call reports the same buses and keeps every parameter value; only the
// process buffers are made again. [ui]

#include "vst/audio_component.h"

#include "pluginterfaces/base/funknown.h"

namespace Vantle
{

// The version text the processor reports with the controller class and
// writes into every saved state.
inline constexpr const char* kProcessorVersion = "2023.10";

class AudioComponent : public VstImpl::AudioComponent
{
public:
    AudioComponent() = default;

    // kInvalidArgument for a null context; kOutOfMemory when the buses, the
    // engine or the state document cannot be allocated (whatever was made
    // stays, and a later call completes it).
    tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    // The base's answer; an accepted set-up also rebuilds the shared
    // wavetables when the rate is new (kOutOfMemory, and not accepted, when
    // that fails).
    tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;

    // The engine reads the tempo (envelope, LFO, modulation slot, trance gate
    // and delay synced to note values) and the musical position (LFO phase,
    // trance gate steps); nothing else of the context.
    uint32 PLUGIN_API getProcessContextRequirements() override
    {
        using Needs = Steinberg::Vst::IProcessContextRequirements;
        return Needs::kNeedTempo | Needs::kNeedProjectTimeMusic;
    }

protected:
    ~AudioComponent() override = default;
};

// The factory's create function for the processor class: a new component
// holding one reference, given the controller class id and "2023.10";
// its IComponent face, or null when memory is short. The context is ignored.
Steinberg::FUnknown* createProcessorInstance(void* context);

} // namespace Vantle
