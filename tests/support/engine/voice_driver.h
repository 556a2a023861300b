#pragma once

// Drives a processor subtree (a whole voice, or one module) the way the voice
// master does: one note event at a time through handleEvent at the running
// sample position, runs of at most 64 frames at the voice rate (twice the host
// rate) over a bus of 4 channels, and a process context whose transport the
// test chooses.

#include "audiocore/component.h"
#include "audiocore/component_creator.h"
#include "audiocore/parameter_setup.h"
#include "audiocore/processor.h"
#include "audiocore/processor_event.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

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

// Channels 0 and 1 of a rendered stretch.
struct StereoSignal
{
    std::vector<float> left;
    std::vector<float> right;
};

class VoiceDriver
{
public:
    static constexpr int32_t kMaxRun = kVoiceRun;
    static constexpr int32_t kChannels = 4;

    explicit VoiceDriver(std::shared_ptr<Tolvek::AudioCore::Processor> voiceRoot,
                         float rate = kVoiceRate)
        : root(std::move(voiceRoot))
    {
        for (std::size_t c = 0; c < channels.size(); ++c)
            pointers[c] = channels[c].data();
        busBuffers.numChannels = kChannels;
        busBuffers.channelBuffers32 = pointers.data();
        data.numOutputs = 1;
        data.outputs = &busBuffers;
        root->setSampleRate(rate);
        root->setProcessing(true);
        setTempo(120.0);
    }
    VoiceDriver(const VoiceDriver&) = delete;
    VoiceDriver& operator=(const VoiceDriver&) = delete;

    // The host's transport as the process context carries it, each with its valid flag.
    void setTempo(double bpm, bool valid = true)
    {
        data.processContext.tempo = bpm;
        setFlag(Steinberg::Vst::ProcessContext::kTempoValid, valid);
    }
    void setProjectTime(double ppq, bool valid = true)
    {
        data.processContext.projectTimeMusic = ppq;
        setFlag(Steinberg::Vst::ProcessContext::kProjectTimeMusicValid, valid);
    }

    // The event takes effect at the start of the next run; returns it as the subtree left it.
    Tolvek::AudioCore::ProcessorEvent send(Tolvek::AudioCore::ProcessorEvent event)
    {
        event.position = data.position;
        root->handleEvent(event);
        return event;
    }
    void noteOn(int16_t pitch = 60, float velocity = 1.f, int32_t noteId = -1, int16_t channel = 0)
    {
        auto event = noteOnEvent(pitch, velocity, noteId);
        event.noteOn.channel = channel;
        send(event);
    }
    void noteOff(int16_t pitch = 60, int32_t noteId = -1, int16_t channel = 0)
    {
        auto event = noteOffEvent(pitch, noteId);
        event.noteOff.channel = channel;
        send(event);
    }

    // One run of n <= 64 frames over the bus as it stands, so a test can prefill it.
    bool run(int32_t n = kMaxRun)
    {
        data.numSamples = n;
        const bool result = root->process(data);
        data.position += n;
        return result;
    }
    // One run over a cleared bus, as the voice master renders a voice.
    bool runSilent(int32_t n = kMaxRun)
    {
        fill(0.f);
        return run(n);
    }
    // Whole cleared runs covering the given time.
    void runSeconds(double seconds)
    {
        const auto runs = static_cast<int64_t>(seconds * root->sampleRate / kMaxRun + 0.5);
        for (int64_t i = 0; i < runs; ++i)
            runSilent();
    }

    void fill(float value)
    {
        for (auto& channel : channels)
            channel.fill(value);
    }
    float* channel(int32_t c) { return channels[static_cast<std::size_t>(c)].data(); }
    float* left() { return channel(0); }
    float* right() { return channel(1); }
    Steinberg::Vst::AudioBusBuffers& bus() { return busBuffers; }

    // numSamples of output rendered from a cleared bus in runs of runSize.
    StereoSignal render(std::size_t numSamples, int32_t runSize = kMaxRun)
    {
        StereoSignal out;
        out.left.reserve(numSamples);
        out.right.reserve(numSamples);
        while (out.left.size() < numSamples)
        {
            const auto n = static_cast<int32_t>(std::min<std::size_t>(
                static_cast<std::size_t>(runSize), numSamples - out.left.size()));
            runSilent(n);
            out.left.insert(out.left.end(), left(), left() + n);
            out.right.insert(out.right.end(), right(), right() + n);
        }
        return out;
    }

    // Whole signals through the subtree in place, in runs of at most 64 frames.
    void render(std::span<const float> inLeft, std::span<const float> inRight,
                std::span<float> outLeft, std::span<float> outRight)
    {
        for (std::size_t start = 0; start < inLeft.size(); start += kMaxRun)
        {
            const auto n = std::min<std::size_t>(kMaxRun, inLeft.size() - start);
            std::copy_n(inLeft.data() + start, n, left());
            std::copy_n(inRight.data() + start, n, right());
            run(static_cast<int32_t>(n));
            std::copy_n(left(), n, outLeft.data() + start);
            std::copy_n(right(), n, outRight.data() + start);
        }
    }

    std::shared_ptr<Tolvek::AudioCore::Processor> root;
    Tolvek::AudioCore::EngineProcessData data;

private:
    void setFlag(uint32_t flag, bool on)
    {
        if (on)
            data.processContext.state |= flag;
        else
            data.processContext.state &= ~flag;
    }

    std::array<std::array<float, kVoiceRun>, kChannels> channels{};
    std::array<float*, kChannels> pointers{};
    Steinberg::Vst::AudioBusBuffers busBuffers{};
};

} // namespace Vantle::Test
