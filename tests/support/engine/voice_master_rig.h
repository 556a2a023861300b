#pragma once

// The voice master with real voices, driven the way the engine root drives it: the graph's
// modules created by name through the component registry (matrix, envelopes, LFOs, mixer,
// filter, amplifier, user slots and fixed routes, in the graph's child order), a ToneProbe in
// Osc1's place (Osc2 and Noise are left out, their routes stay unconnected), the fixed routes
// applied, and the "VoiceMaster" component on top. The rig runs it at a host rate in runs of at
// most 32 frames over the driver's 4-channel bus, cleared before each run as the process
// adapter clears it, and sends events at the running host position.
//
// With the catalogue's defaults a voice sounds its probe's sine at 0.5 on both channels: the
// mixer's centred balance and the amplifier's centred pan are each an equal-power 0.7071.

#include "audiocore/component_registry.h"
#include "components/modulation/matrix/processor.h"
#include "components/voicing/master/glide_processor.h"
#include "graph/voice.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/support/engine/probe_voice.h"
#include "tests/support/engine/tone_probe.h"
#include "tests/support/engine/voice_driver.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantle::Test
{

// The Matrix component of one voice with its subtree and the fixed routes, a ToneProbe in
// Osc1's place; the voice prototype of the voice master.
inline std::shared_ptr<Tolvek::AudioCore::Component> makeToneVoiceComponent()
{
    Vantle::registerModules();
    registerModule<ToneProbe>("ToneProbe");
    auto matrix = Vantle::makeVoice({.osc1 = "ToneProbe", .osc2 = nullptr, .noise = nullptr});
    Vantle::connectFixedRoutes(*matrix);
    return matrix;
}

// The "VoiceMaster" component (id 13) with one tone voice as its prototype.
inline std::shared_ptr<Tolvek::AudioCore::Component> makeToneVoiceMasterComponent()
{
    auto voice = makeToneVoiceComponent();
    auto master = Tolvek::AudioCore::ComponentRegistry::instance().create(
        "VoiceMaster", Tolvek::Parameter::ComponentId::kVoice,
        Tolvek::Parameter::VoiceMasterParameters());
    master->add(std::move(voice));
    return master;
}

class VoiceMasterRig : public VoiceDriver
{
public:
    using GlideProcessor = Tolvek::Components::Voicing::Master::GlideProcessor;
    using MatrixProcessor = Tolvek::Components::Modulation::Matrix::Processor;
    static constexpr float kHostRate = 48000.f;
    static constexpr int32_t kHostRun = 32;

    explicit VoiceMasterRig(float hostRate = kHostRate)
        : VoiceMasterRig(makeToneVoiceMasterComponent(), hostRate)
    {
    }

    // A parameter of the voice master (Polyphony, GlideMode, Sustain).
    void setMaster(uint32_t index, float normalized) { component->setParameter(index, normalized); }
    // A parameter of a module of the voices, by its plain value.
    void setVoicePlain(int32_t moduleId, uint32_t index, float plain)
    {
        auto prototype = component->children().front();
        auto module = moduleId == prototype->id ? prototype : prototype->find(moduleId);
        module->parameters.at(index)->setPlain(plain);
    }

    MatrixProcessor& voice(int16_t slot)
    {
        return static_cast<MatrixProcessor&>(*master->voice(slot));
    }
    ToneProbe& tone(int16_t slot)
    {
        return *processorOf<ToneProbe>(*master->voice(slot), Tolvek::Parameter::ComponentId::kOsc1);
    }
    int32_t state(int16_t slot) const { return master->voiceTable()[slot].state; }
    int16_t pitchOf(int16_t slot) const { return master->voiceTable()[slot].note.pitch(); }

    // One run of n <= 32 host frames over a bus cleared to fill, as the process adapter
    // clears it.
    void run(int32_t n = kHostRun, float value = 0.f)
    {
        fill(value);
        VoiceDriver::run(n);
    }

    // Whole runs covering the time, the output appended to the two vectors when given.
    void render(double seconds, std::vector<float>* outLeft = nullptr,
                std::vector<float>* outRight = nullptr)
    {
        const auto runs = static_cast<int64_t>(seconds * master->sampleRate / kHostRun + 0.5);
        for (int64_t i = 0; i < runs; ++i)
        {
            run();
            if (outLeft) outLeft->insert(outLeft->end(), left(), left() + kHostRun);
            if (outRight) outRight->insert(outRight->end(), right(), right() + kHostRun);
        }
    }

    std::shared_ptr<Tolvek::AudioCore::Component> component;
    std::shared_ptr<GlideProcessor> master;

private:
    VoiceMasterRig(std::shared_ptr<Tolvek::AudioCore::Component> top, float hostRate)
        : VoiceDriver(top->createProcessor(), hostRate)
        , component(std::move(top))
        , master(std::static_pointer_cast<GlideProcessor>(root))
    {
        // The root hands the voice master the host's context, tempo included only when the
        // host gives one.
        setTempo(0.0, false);
        data.processContext.sampleRate = hostRate;
    }
};

} // namespace Vantle::Test
