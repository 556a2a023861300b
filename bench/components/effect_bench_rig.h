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
        auto component = Tolvek::AudioCore::ComponentCreator<Component>{}.create(
            moduleId, Tolvek::AudioCore::makeParameterSetups(table));
        return std::unique_ptr<EffectBenchRig>(new EffectBenchRig(std::move(component)));
    }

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
                left_.fill(0.f);
                right_.fill(0.f);
            }
            else
            {
                std::copy_n(inputLeft_.begin() + static_cast<std::ptrdiff_t>(start), kRun,
                            left_.begin());
                std::copy_n(inputRight_.begin() + static_cast<std::ptrdiff_t>(start), kRun,
                            right_.begin());
            }
            bus_.silenceFlags = silent ? 3 : 0;
            data_.processContext.projectTimeMusic = position_;
            processor->process(data_);
            position_ += static_cast<double>(kRun) * 120.0 / (60.0 * kSampleRate);
        }
        benchmark::DoNotOptimize(left_.data());
        benchmark::DoNotOptimize(right_.data());
        benchmark::ClobberMemory();
    }

    std::shared_ptr<Tolvek::AudioCore::Component> component;
    std::shared_ptr<Tolvek::AudioCore::Processor> processor;

private:
    explicit EffectBenchRig(std::shared_ptr<Tolvek::AudioCore::Component> c)
        : component(std::move(c))
        , processor(component->createProcessor())
    {
        processor->setSampleRate(kSampleRate);
        for (std::size_t i = 0; i < kHostBlock; ++i)
        {
            const auto t = static_cast<float>(i);
            inputLeft_[i] = 0.5f * std::sin(0.0577f * t) + 0.2f * std::sin(0.31f * t);
            inputRight_[i] = 0.5f * std::sin(0.0411f * t) + 0.2f * std::sin(0.27f * t);
        }
        bus_.numChannels = 2;
        bus_.channelBuffers32 = channels_.data();
        data_.numSamples = static_cast<int32_t>(kRun);
        data_.numOutputs = 1;
        data_.outputs = &bus_;
        data_.processContext.tempo = 120.0;
        data_.processContext.sampleRate = kSampleRate;
        data_.processContext.state = Steinberg::Vst::ProcessContext::kTempoValid |
                                     Steinberg::Vst::ProcessContext::kProjectTimeMusicValid;
    }

    std::array<float, kHostBlock> inputLeft_{};
    std::array<float, kHostBlock> inputRight_{};
    std::array<float, kRun> left_{};
    std::array<float, kRun> right_{};
    std::array<float*, 2> channels_{left_.data(), right_.data()};
    Steinberg::Vst::AudioBusBuffers bus_{};
    Tolvek::AudioCore::EngineProcessData data_{};
    double position_ = 13.0;
};

inline void countFrames(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(EffectBenchRig::kHostBlock));
}

} // namespace Vantle::Bench
