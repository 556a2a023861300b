/*
 * Drives one effect processor on its own. make builds a component from a module's parameter table
 * and then its processor. The constructor fixes the rate, the transport and a precomputed stereo
 * input. renderBlock cuts a 256-frame host block into eight 32-frame runs. The processor renders
 * in place on the bus it reads, so each run's input is copied or zeroed into that bus before
 * process. Benchmarks call make, set parameters, then call renderBlock in their timing loop.
 */
#pragma once

// One effect processor driven as the root drives it: a component built from
// the module's table, 48 kHz, and a 256-frame host block cut into runs of 32
// frames on a stereo bus, each run refilled from a prepared input first.

#include "audiocore/component.h"
#include "audiocore/component_creator.h"
#include "audiocore/generic_component.h"
#include "audiocore/object_creator.h"
#include "audiocore/parameter_setup.h"
#include "audiocore/processor.h"
#include "parameter/parameter_spec.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantle::Bench
{

class EffectBenchRig
{
public:
    static constexpr float kSampleRate = 48000.f;
    static constexpr std::size_t kHostBlock = 256;
    static constexpr std::size_t kRun = 32;

    template <typename P>
    static std::unique_ptr<EffectBenchRig> make(int32_t moduleId,
                                                const Tolvek::Parameter::ParameterTable& table)
    {
        using Component = Tolvek::AudioCore::GenericComponent<Tolvek::AudioCore::ObjectCreator<P>>;
        // makeParameterSetups throws std::invalid_argument for a table entry without a converter,
        // so a bad table stops the benchmark before any timing.
        auto component = Tolvek::AudioCore::ComponentCreator<Component>{}.create(
            moduleId, Tolvek::AudioCore::makeParameterSetups(table));
        // The constructor is private, so make wraps new itself; std::make_unique could not reach
        // it.
        return std::unique_ptr<EffectBenchRig>(new EffectBenchRig(std::move(component)));
    }

    // Passes a normalized value through the component's own setter, while setPlain goes straight
    // to the live parameter at that index.
    void setNormalized(uint32_t index, float value) { component->setParameter(index, value); }
    void setPlain(uint32_t index, float value) { component->parameters[index]->setPlain(value); }

    // One host block; silent runs are zeros flagged silent, as the voice
    // master leaves an idle bus.
    void renderBlock(bool silent)
    {
        for (std::size_t start = 0; start < kHostBlock; start += kRun)
        {
            if (silent)
            {
                left.fill(0.f);
                right.fill(0.f);
            }
            else
            {
                std::copy_n(inputLeft.begin() + static_cast<std::ptrdiff_t>(start), kRun,
                            left.begin());
                std::copy_n(inputRight.begin() + static_cast<std::ptrdiff_t>(start), kRun,
                            right.begin());
            }
            // Both bits set marks both channels silent, one bit per channel as in the VST3 bus
            // silence flags.
            bus.silenceFlags = silent ? 3 : 0;
            data.processContext.projectTimeMusic = position;
            processor->process(data);
            // Advances by one run at 120 beats per minute: 32 * 120 / (60 * 48000) ≈ 0.00133
            // quarter notes per run, matching the tempo given in the context.
            position += static_cast<double>(kRun) * 120.0 / (60.0 * kSampleRate);
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }

    std::shared_ptr<Tolvek::AudioCore::Component> component;
    std::shared_ptr<Tolvek::AudioCore::Processor> processor;

private:
    // Members initialise in declaration order, component before processor, so createProcessor is
    // called on the component just stored.
    explicit EffectBenchRig(std::shared_ptr<Tolvek::AudioCore::Component> c)
        : component(std::move(c))
        , processor(component->createProcessor())
    {
        processor->setSampleRate(kSampleRate);
        for (std::size_t i = 0; i < kHostBlock; ++i)
        {
            const auto t = static_cast<float>(i);
            inputLeft[i] = 0.5f * std::sin(0.0577f * t) + 0.2f * std::sin(0.31f * t);
            inputRight[i] = 0.5f * std::sin(0.0411f * t) + 0.2f * std::sin(0.27f * t);
        }
        bus.numChannels = 2;
        bus.channelBuffers32 = channels.data();
        data.numSamples = static_cast<int32_t>(kRun);
        data.numOutputs = 1;
        data.outputs = &bus;
        data.processContext.tempo = 120.0;
        data.processContext.sampleRate = kSampleRate;
        // Both validity bits are set so that modules which check them use the tempo and musical
        // position instead of treating them as stale.
        data.processContext.state = Steinberg::Vst::ProcessContext::kTempoValid |
                                    Steinberg::Vst::ProcessContext::kProjectTimeMusicValid;
    }

    std::array<float, kHostBlock> inputLeft{};
    std::array<float, kHostBlock> inputRight{};
    std::array<float, kRun> left{};
    std::array<float, kRun> right{};
    std::array<float*, 2> channels{left.data(), right.data()};
    Steinberg::Vst::AudioBusBuffers bus{};
    Tolvek::AudioCore::EngineProcessData data{};
    double position = 13.0;
};

inline void countFrames(benchmark::State& state)
{
    // Items are host frames, 256 per iteration, which is eight runs.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(EffectBenchRig::kHostBlock));
}

} // namespace Vantle::Bench
