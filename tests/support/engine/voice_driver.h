#pragma once

// Drives a voice-like processor subtree the way the voice master does: one
// note event at a time through handleEvent, runs of at most 64 frames at the
// voice rate (twice the host rate), a stereo bus of 4 channels it renders
// into, and a process context whose tempo the test chooses.

#include "audiocore/component.h"
#include "audiocore/component_creator.h"
#include "audiocore/parameter_setup.h"
#include "audiocore/processor.h"
#include "audiocore/processor_event.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace Vantle::Test
{

inline constexpr float kVoiceRate = 96000.f;
inline constexpr int32_t kVoiceRun = 64;

// A component of type T with id and the setups of a catalogue table, as the
// component registry makes it.
template <typename T>
std::shared_ptr<T> makeModule(int32_t id, const Tolvek::Parameter::ParameterTable& table)
{
    auto setups = Tolvek::AudioCore::makeParameterSetups(table);
    return std::static_pointer_cast<T>(Tolvek::AudioCore::ComponentCreator<T>().create(id, setups));
}

inline Tolvek::AudioCore::ProcessorEvent noteOnEvent(int16_t pitch, float velocity,
                                                     int32_t noteId = -1)
{
    Tolvek::AudioCore::ProcessorEvent event;
    event.type = Steinberg::Vst::Event::kNoteOnEvent;
    event.noteOn.pitch = pitch;
    event.noteOn.velocity = velocity;
    event.noteOn.noteId = noteId;
    return event;
}

inline Tolvek::AudioCore::ProcessorEvent noteOffEvent(int16_t pitch, int32_t noteId = -1)
{
    Tolvek::AudioCore::ProcessorEvent event;
    event.type = Steinberg::Vst::Event::kNoteOffEvent;
    event.noteOff.pitch = pitch;
    event.noteOff.noteId = noteId;
    return event;
}

inline Tolvek::AudioCore::ProcessorEvent polyPressureEvent(float pressure, int32_t noteId = -1)
{
    Tolvek::AudioCore::ProcessorEvent event;
    event.type = Steinberg::Vst::Event::kPolyPressureEvent;
    event.polyPressure.pressure = pressure;
    event.polyPressure.noteId = noteId;
    return event;
}

inline Tolvek::AudioCore::ProcessorEvent noteExpressionEvent(uint32_t typeId, double value,
                                                             int32_t noteId = -1)
{
    Tolvek::AudioCore::ProcessorEvent event;
    event.type = Steinberg::Vst::Event::kNoteExpressionValueEvent;
    event.noteExpressionValue.typeId = typeId;
    event.noteExpressionValue.value = value;
    event.noteExpressionValue.noteId = noteId;
    return event;
}

// The voice master's glide: only type and value are read.
inline Tolvek::AudioCore::ProcessorEvent glideEvent(float targetKey)
{
    Tolvek::AudioCore::ProcessorEvent event;
    event.type = Tolvek::AudioCore::kGlideEvent;
    event.value = targetKey;
    return event;
}

class VoiceDriver
{
public:
    explicit VoiceDriver(std::shared_ptr<Tolvek::AudioCore::Processor> voiceRoot,
                         float rate = kVoiceRate)
        : root(std::move(voiceRoot))
    {
        for (std::size_t c = 0; c < channels.size(); ++c)
            pointers[c] = channels[c].data();
        bus.numChannels = static_cast<int32_t>(channels.size());
        bus.channelBuffers32 = pointers.data();
        data.numOutputs = 1;
        data.outputs = &bus;
        root->setSampleRate(rate);
        root->setProcessing(true);
        setTempo(120.0, true);
    }

    // The host's tempo and whether it marks it valid.
    void setTempo(double bpm, bool valid)
    {
        data.processContext.tempo = bpm;
        if (valid)
            data.processContext.state |= Steinberg::Vst::ProcessContext::kTempoValid;
        else
            data.processContext.state &= ~Steinberg::Vst::ProcessContext::kTempoValid;
    }

    void send(Tolvek::AudioCore::ProcessorEvent event)
    {
        event.position = data.position;
        root->handleEvent(event);
    }

    void noteOn(int16_t pitch, float velocity = 1.f, int32_t noteId = -1)
    {
        send(noteOnEvent(pitch, velocity, noteId));
    }

    // One run of n <= 64 frames.
    void run(int32_t n = kVoiceRun)
    {
        for (auto& channel : channels)
            std::fill(channel.begin(), channel.begin() + n, 0.f);
        data.numSamples = n;
        root->process(data);
        data.position += n;
    }

    // Whole runs covering the given time.
    void runSeconds(double seconds, float rate = kVoiceRate)
    {
        const auto runs = static_cast<int64_t>(seconds * rate / kVoiceRun + 0.5);
        for (int64_t i = 0; i < runs; ++i)
            run();
    }

    std::shared_ptr<Tolvek::AudioCore::Processor> root;
    Tolvek::AudioCore::EngineProcessData data;

private:
    std::array<std::array<float, kVoiceRun>, 4> channels{};
    std::array<float*, 4> pointers{};
    Steinberg::Vst::AudioBusBuffers bus{};
};

} // namespace Vantle::Test
