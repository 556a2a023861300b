#pragma once

// Drives one module processor the way a voice does: a component made from the module's
// parameter table, the processor it creates (bound), one stereo output bus of at most 64
// frames at a voice rate, a running sample position, note events at that position and the
// host's transport in the process context. Pins are connected to PinDouble stand-ins.

#include "audiocore/bus_buffers.h"
#include "audiocore/connection/ipin.h"
#include "audiocore/generic_component.h"
#include "audiocore/object_creator.h"
#include "audiocore/parameter_setup.h"
#include "audiocore/processor.h"
#include "audiocore/processor_event.h"
#include "parameter/parameter_spec.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

namespace Vantle::Test
{

// A modulation pin whose value the test sets (a target) or reads (a source).
class PinDouble final : public Tolvek::AudioCore::Connection::IPin
{
public:
    explicit PinDouble(float initial = 0.f) noexcept
        : value(initial)
    {
    }
    void setValue(float v) noexcept override
    {
        value = v;
        ++writes;
    }
    float getValue() const noexcept override { return value; }
    int32_t isBipolar() const noexcept override { return 0; }
    float neutralValue() const noexcept override { return 0.f; }

    float value;
    int writes = 0;
};

template <class P>
class ModuleRig
{
public:
    static constexpr int32_t kMaxRun = 64;
    using ModuleComponent =
        Tolvek::AudioCore::GenericComponent<Tolvek::AudioCore::ObjectCreator<P>>;

    ModuleRig(const Tolvek::Parameter::ParameterTable& table, int32_t componentId,
              float voiceRate = 96000.f)
        : component(std::make_shared<ModuleComponent>())
    {
        component->init(componentId, Tolvek::AudioCore::makeParameterSetups(table));
        processor = std::static_pointer_cast<P>(component->createProcessor());
        processor->setSampleRate(voiceRate);
        processor->setProcessing(true);
        Tolvek::AudioCore::allocateBusBuffers(bus, 2, kMaxRun);
        data.numOutputs = 1;
        data.outputs = &bus;
    }
    ~ModuleRig() { Tolvek::AudioCore::freeBusBuffers(bus); }
    ModuleRig(const ModuleRig&) = delete;
    ModuleRig& operator=(const ModuleRig&) = delete;

    void setPlain(uint32_t index, float plain) { component->parameters[index]->setPlain(plain); }
    void setNormalized(uint32_t index, float normalized)
    {
        component->setParameter(index, normalized);
    }

    void connectTarget(int32_t pin, Tolvek::AudioCore::Connection::IPin* p)
    {
        processor->dock.targetPins[static_cast<std::size_t>(pin)] = p;
    }
    void connectSource(int32_t pin, Tolvek::AudioCore::Connection::IPin* p)
    {
        processor->dock.sourcePins[static_cast<std::size_t>(pin)] = p;
    }

    // Note events take effect at the start of the next run.
    void noteOn(int16_t pitch = 60, float velocity = 1.f)
    {
        Tolvek::AudioCore::ProcessorEvent event;
        event.type = Steinberg::Vst::Event::kNoteOnEvent;
        event.noteOn.pitch = pitch;
        event.noteOn.velocity = velocity;
        event.position = data.position;
        processor->handleEvent(event);
    }
    void noteOff()
    {
        Tolvek::AudioCore::ProcessorEvent event;
        event.type = Steinberg::Vst::Event::kNoteOffEvent;
        event.position = data.position;
        processor->handleEvent(event);
    }

    void setTempo(double bpm)
    {
        data.processContext.state |= Steinberg::Vst::ProcessContext::kTempoValid;
        data.processContext.tempo = bpm;
    }
    void clearTempo() { data.processContext.state &= ~Steinberg::Vst::ProcessContext::kTempoValid; }
    void setProjectTime(double ppq)
    {
        data.processContext.state |= Steinberg::Vst::ProcessContext::kProjectTimeMusicValid;
        data.processContext.projectTimeMusic = ppq;
    }
    void clearProjectTime()
    {
        data.processContext.state &= ~Steinberg::Vst::ProcessContext::kProjectTimeMusicValid;
    }

    float* left() const { return bus.channelBuffers32[0]; }
    float* right() const { return bus.channelBuffers32[1]; }

    // One run of n frames (at most 64) over the bus as it stands; advances the position.
    bool run(int32_t n = kMaxRun)
    {
        data.numSamples = n;
        const bool result = processor->process(data);
        data.position += n;
        return result;
    }

    // One run over silence.
    bool runSilent(int32_t n = kMaxRun)
    {
        std::fill_n(left(), kMaxRun, 0.f);
        std::fill_n(right(), kMaxRun, 0.f);
        return run(n);
    }

    // Whole signals through the module in runs of at most 64 frames.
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

    std::shared_ptr<ModuleComponent> component;
    std::shared_ptr<P> processor;
    Steinberg::Vst::AudioBusBuffers bus{};
    Tolvek::AudioCore::EngineProcessData data;
};

} // namespace Vantle::Test
