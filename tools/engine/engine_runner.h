#pragma once

// Plays the engine graph without a host: builds the root component and its processor tree at
// a host rate, as the plug-in's initialize and setupProcessing do (the process-wide wavetables
// included), and renders it the way the plug-in's process adapter drives it: runs of at most
// 32 frames over an output bus of 4 allocated channels, cleared before each run, that shows
// the host's stereo channel count; runs are cut at every event's frame so notes, parameter
// changes and tempo changes take effect on their sample, and the process context carries the
// tempo and a musical position advancing with the rendered frames.
//
// Threads: construction, setScore and the accessors that hand out the trees run on a set-up
// thread; render, apply and setParameter are the audio path: noexcept, no allocation, no lock
// (the score is only read there). Not copyable: the processor tree points into its buffers.

#include "tools/engine/engine_event.h"

#include "audiocore/bus_buffer.h"
#include "audiocore/component.h"
#include "audiocore/module_table.h"
#include "audiocore/process_data.h"
#include "audiocore/processor.h"
#include "components/voicing/master/glide_processor.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantle::Tools
{

class EngineRunner
{
public:
    // The longest run the engine is given, as the plug-in's sub-blocks.
    static constexpr int32_t kMaxRun = 32;
    // Channels allocated per bus, and the stereo channels the output bus shows.
    static constexpr int32_t kBusChannels = 4;
    static constexpr int32_t kOutputChannels = 2;
    static constexpr double kDefaultTempo = 120.0;

    // The host rates the plug-in accepts: 44100, 48000, 88200, 96000.
    static bool isSupportedRate(double hostRate) noexcept;

    // Builds the graph and starts processing at hostRate. Throws std::invalid_argument for a
    // rate the plug-in refuses and std::bad_alloc when memory runs out. [ui]
    explicit EngineRunner(double hostRate, double tempoBpm = kDefaultTempo);
    ~EngineRunner();
    EngineRunner(const EngineRunner&) = delete;
    EngineRunner& operator=(const EngineRunner&) = delete;

    // Replaces the events still to come with these, ordered by frame (events of one frame
    // keep their order). Events before position() apply at the start of the next render. [ui]
    void setScore(std::vector<EngineEvent> events);
    // Events of the score not yet delivered.
    std::size_t pendingEvents() const noexcept { return score.size() - next; }

    // Renders the next frames into left and right (either may be null to drop it), delivering
    // every score event due on the way. [audio]
    void render(float* left, float* right, int64_t frames) noexcept;

    // Delivers one event now, at position(), whatever frame it names. [audio]
    void apply(const EngineEvent& event) noexcept;
    // A host parameter change: module id = tag & 0xFFFF, index = tag >> 16. False when the
    // tag names no module of the tree. [audio]
    bool setParameter(int32_t tag, float normalized) noexcept;

    // Frames rendered so far.
    int64_t position() const noexcept { return positionSamples; }
    // Silence flags of the root's output bus after the last run: bit c set when channel c
    // stayed silent, 3 once the engine is idle.
    uint64_t silenceFlags() const noexcept { return output.bus().silenceFlags; }
    double sampleRate() const noexcept { return sampleRateHz; }
    double tempo() const noexcept { return hostTempo; }
    // Musical position in quarter notes of the next run.
    double musicalPosition() const noexcept { return quarters; }

    Tolvek::AudioCore::Component& component() noexcept { return *rootComponent; }
    Tolvek::AudioCore::Processor& processor() noexcept { return *rootProcessor; }
    Tolvek::Components::Voicing::Master::GlideProcessor& voiceMaster() noexcept { return *master; }
    const Tolvek::Components::Voicing::Master::GlideProcessor& voiceMaster() const noexcept
    {
        return *master;
    }

private:
    void deliverDue() noexcept;
    void runOnce(int32_t frames) noexcept;

    std::shared_ptr<Tolvek::AudioCore::Component> rootComponent;
    std::shared_ptr<Tolvek::AudioCore::Processor> rootProcessor;
    Tolvek::Components::Voicing::Master::GlideProcessor* master = nullptr;
    Tolvek::AudioCore::ModuleTable modules;
    Tolvek::AudioCore::BusBuffer output;
    Tolvek::AudioCore::EngineProcessData data{};
    std::vector<EngineEvent> score;
    std::size_t next = 0;
    double sampleRateHz;
    double hostTempo;
    double quarters = 0.0;
    int64_t positionSamples = 0;
};

} // namespace Vantle::Tools
