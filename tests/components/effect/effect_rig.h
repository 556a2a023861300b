#pragma once

// Drives one effect processor the way the root does: a component built from
// the module's parameter table (which creates and binds the processor), a
// sample rate, then runs of at most 32 frames on a stereo bus, in place. The
// process context's musical position moves on at its tempo after every run,
// as the host transport tracker moves it, and a run whose input is all zeros
// is flagged silent, as the voice master flags an idle bus.

#include "audiocore/component.h"
#include "audiocore/component_creator.h"
#include "audiocore/generic_component.h"
#include "audiocore/object_creator.h"
#include "audiocore/parameter_setup.h"
#include "audiocore/processor.h"
#include "parameter/parameter_spec.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Vantle::Test
{

class EffectRig
{
public:
    static constexpr std::size_t kRunLength = 32;

    enum class Silence
    {
        FromInput, // flag a run silent when both channels are all zeros
        Never,
        Always,
    };

    template <typename P>
    static EffectRig make(int32_t moduleId, const Tolvek::Parameter::ParameterTable& table,
                          float sampleRate)
    {
        using Component = Tolvek::AudioCore::GenericComponent<Tolvek::AudioCore::ObjectCreator<P>>;
        auto component = Tolvek::AudioCore::ComponentCreator<Component>{}.create(
            moduleId, Tolvek::AudioCore::makeParameterSetups(table));
        return EffectRig(std::move(component), sampleRate);
    }

    EffectRig(std::shared_ptr<Tolvek::AudioCore::Component> c, float sampleRate)
        : component(std::move(c))
        , processor(component->createProcessor())
    {
        context.state = Steinberg::Vst::ProcessContext::kTempoValid |
                        Steinberg::Vst::ProcessContext::kProjectTimeMusicValid;
        context.tempo = 120.0;
        setSampleRate(sampleRate);
    }

    void setSampleRate(float rate)
    {
        sampleRate = rate;
        context.sampleRate = rate;
        processor->setSampleRate(rate);
    }

    void setNormalized(uint32_t index, float value) { component->setParameter(index, value); }
    void setPlain(uint32_t index, float value) { component->parameters.at(index)->setPlain(value); }
    // The list converter keeps plain values in range; a corrupt value is written past it to
    // reach the processor's table lookup.
    void forcePlain(uint32_t index, float plain) { component->parameters.at(index)->plain = plain; }

    // Renders both channels in place, run by run.
    void render(std::span<float> left, std::span<float> right, Silence silence = Silence::FromInput)
    {
        const std::size_t total = std::min(left.size(), right.size());
        for (std::size_t start = 0; start < total; start += kRunLength)
        {
            const std::size_t n = std::min(kRunLength, total - start);
            std::copy_n(left.begin() + static_cast<std::ptrdiff_t>(start), n, busLeft.begin());
            std::copy_n(right.begin() + static_cast<std::ptrdiff_t>(start), n, busRight.begin());
            const bool zero = std::all_of(busLeft.begin(), busLeft.begin() + n,
                                          [](float x) { return x == 0.f; }) &&
                              std::all_of(busRight.begin(), busRight.begin() + n,
                                          [](float x) { return x == 0.f; });
            const bool flagged =
                silence == Silence::Always || (silence == Silence::FromInput && zero);
            bus.numChannels = 2;
            bus.silenceFlags = flagged ? 3 : 0;
            // Set per run: the rig may have been moved since the last one.
            channels = {busLeft.data(), busRight.data()};
            bus.channelBuffers32 = channels.data();

            Tolvek::AudioCore::EngineProcessData data;
            data.numSamples = static_cast<int32_t>(n);
            data.numOutputs = 1;
            data.outputs = &bus;
            data.processContext = context;
            processor->process(data);
            lastSilenceFlags = bus.silenceFlags;

            std::copy_n(busLeft.begin(), n, left.begin() + static_cast<std::ptrdiff_t>(start));
            std::copy_n(busRight.begin(), n, right.begin() + static_cast<std::ptrdiff_t>(start));
            context.projectTimeMusic +=
                static_cast<double>(n) * context.tempo / (60.0 * sampleRate);
        }
    }

    // Both channels fed the same input; returns the left and right outputs.
    struct Stereo
    {
        std::vector<float> left, right;
    };
    Stereo renderMono(std::span<const float> input, Silence silence = Silence::FromInput)
    {
        Stereo out{{input.begin(), input.end()}, {input.begin(), input.end()}};
        render(out.left, out.right, silence);
        return out;
    }

    // Silence of the given length, flagged as the voice master would.
    void renderSilence(std::size_t frames)
    {
        std::vector<float> left(frames, 0.f), right(frames, 0.f);
        render(left, right);
    }

    std::shared_ptr<Tolvek::AudioCore::Component> component;
    std::shared_ptr<Tolvek::AudioCore::Processor> processor;
    Steinberg::Vst::ProcessContext context{};
    float sampleRate = 0.f;
    uint64_t lastSilenceFlags = 0;

private:
    std::array<float, kRunLength> busLeft{};
    std::array<float, kRunLength> busRight{};
    std::array<float*, 2> channels{};
    Steinberg::Vst::AudioBusBuffers bus{};
};

} // namespace Vantle::Test
