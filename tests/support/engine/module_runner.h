#pragma once

// Drives one module processor the way the voice master does: note events through
// handleEvent, then runs of at most 64 samples at the voice rate into a voice bus of four
// zeroed channels, collecting channels 0 and 1. Plus a target-pin double for modulation.

#include "audiocore/bus_buffers.h"
#include "audiocore/connection/ipin.h"
#include "audiocore/make_id.h"
#include "audiocore/processor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantle::Test
{

// A target pin whose combined value the test sets.
class PinDouble final : public Tolvek::AudioCore::Connection::IPin
{
public:
    explicit PinDouble(float initial = 0.f)
        : value(initial)
    {
    }
    void setValue(float v) noexcept override { value = v; }
    float getValue() const noexcept override { return value; }
    int32_t isBipolar() const noexcept override { return 0; }
    float neutralValue() const noexcept override { return 0.f; }

    float value;
};

struct StereoSignal
{
    std::vector<float> left;
    std::vector<float> right;
};

class ModuleRunner
{
public:
    static constexpr int32_t kMaxRun = 64;
    static constexpr int32_t kVoiceChannels = 4;

    explicit ModuleRunner(Tolvek::AudioCore::Processor& processor, float voiceRate = 96000.f)
        : processor_(processor)
    {
        processor_.setSampleRate(voiceRate);
        processor_.setProcessing(true);
        Tolvek::AudioCore::allocateBusBuffers(bus_, kVoiceChannels, kMaxRun);
        data_.numOutputs = 1;
        data_.outputs = &bus_;
    }
    ~ModuleRunner() { Tolvek::AudioCore::freeBusBuffers(bus_); }
    ModuleRunner(const ModuleRunner&) = delete;
    ModuleRunner& operator=(const ModuleRunner&) = delete;

    void noteOn(int16_t pitch, float velocity = 0.8f)
    {
        Tolvek::AudioCore::ProcessorEvent event;
        event.type = Steinberg::Vst::Event::kNoteOnEvent;
        event.noteOn.pitch = pitch;
        event.noteOn.velocity = velocity;
        event.position = data_.position;
        processor_.handleEvent(event);
    }

    // Attaches a pin object to target pin index of the processor's dock, as the matrix does.
    void connect(int32_t pinIndex, Tolvek::AudioCore::Connection::IPin* pin)
    {
        processor_.dock.connect(
            static_cast<uint32_t>(Tolvek::AudioCore::makeId(pinIndex, processor_.getId())),
            Tolvek::AudioCore::Connection::kTargetDirection, pin);
    }

    // One run of n samples (at most kMaxRun) over the bus as it stands; the bus is not
    // cleared, so a test can prefill it.
    void run(int32_t n)
    {
        data_.numSamples = n;
        processor_.process(data_);
        data_.position += n;
    }

    // Sets every channel of the bus to value.
    void fill(float value)
    {
        for (int32_t c = 0; c < kVoiceChannels; ++c)
            std::fill_n(bus_.channelBuffers32[c], kMaxRun, value);
    }

    float* channel(int32_t c) const { return bus_.channelBuffers32[c]; }

    // numSamples of output, rendered from a cleared bus in runs of runSize.
    StereoSignal render(std::size_t numSamples, int32_t runSize = kMaxRun)
    {
        StereoSignal out;
        out.left.reserve(numSamples);
        out.right.reserve(numSamples);
        while (out.left.size() < numSamples)
        {
            const auto n = static_cast<int32_t>(std::min<std::size_t>(
                static_cast<std::size_t>(runSize), numSamples - out.left.size()));
            fill(0.f);
            run(n);
            out.left.insert(out.left.end(), channel(0), channel(0) + n);
            out.right.insert(out.right.end(), channel(1), channel(1) + n);
        }
        return out;
    }

private:
    Tolvek::AudioCore::Processor& processor_;
    Steinberg::Vst::AudioBusBuffers bus_{};
    Tolvek::AudioCore::EngineProcessData data_{};
};

} // namespace Vantle::Test
