#pragma once

// The host's side of one audio processor, whoever made it (the linked plug-in's create
// function or the loaded bundle's factory): reached only through the VST3 interfaces it
// answers and driven as a host drives it (initialize, set-up, activate, process blocks, state
// through streams). Shut down and released at the end.

#include "tests/support/signal_probes.h"
#include "tests/support/vst/process_data_builder.h"
#include "tools/vsthost/host_application.h"
#include "tools/vsthost/host_event_list.h"
#include "tools/vsthost/host_parameter_changes.h"
#include "tools/vsthost/memory_stream.h"
#include "tools/vsthost/utf16_text.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Vantle::Test
{

// A tag as the host sees it: (parameter index << 16) | module id.
constexpr Steinberg::Vst::ParamID tag(Steinberg::uint32 index, Steinberg::uint32 moduleId)
{
    return (index << 16) | moduleId;
}

using Vantle::VstHost::asTChar;
using Vantle::VstHost::toU16String;

inline Steinberg::Vst::ProcessSetup
processSetup(double sampleRate, Steinberg::int32 maxBlock = 8192,
             Steinberg::int32 sampleSize = Steinberg::Vst::kSample32)
{
    Steinberg::Vst::ProcessSetup setup{};
    setup.processMode = Steinberg::Vst::kRealtime;
    setup.symbolicSampleSize = sampleSize;
    setup.maxSamplesPerBlock = maxBlock;
    setup.sampleRate = sampleRate;
    return setup;
}

class HostedProcessor
{
public:
    // Takes over the one reference the creator handed out; a null instance (refused) is
    // allowed, and only its presence may be checked.
    explicit HostedProcessor(Steinberg::IPtr<Steinberg::Vst::IComponent> instance)
        : component(std::move(instance))
        , processor(Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor>(component))
        , connection(Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint>(component))
    {
    }
    ~HostedProcessor()
    {
        if (!component) return;
        processor->setProcessing(false);
        component->setActive(false);
        component->terminate();
    }
    HostedProcessor(const HostedProcessor&) = delete;
    HostedProcessor& operator=(const HostedProcessor&) = delete;

    Steinberg::tresult initialize() { return component->initialize(&application); }
    Steinberg::tresult setup(double sampleRate, Steinberg::int32 maxBlock = 8192)
    {
        auto setup = processSetup(sampleRate, maxBlock);
        return processor->setupProcessing(setup);
    }

    // initialize, set-up, activate and start processing, checking each answer.
    void start(double sampleRate, Steinberg::int32 maxBlock = 8192)
    {
        ASSERT_EQ(initialize(), Steinberg::kResultOk);
        ASSERT_EQ(setup(sampleRate, maxBlock), Steinberg::kResultOk);
        ASSERT_EQ(component->setActive(true), Steinberg::kResultOk);
        ASSERT_EQ(processor->setProcessing(true), Steinberg::kResultOk);
    }
    void stop()
    {
        EXPECT_EQ(processor->setProcessing(false), Steinberg::kResultOk);
        EXPECT_EQ(component->setActive(false), Steinberg::kResultOk);
    }

    // One block of the given length carrying the changes at their offsets.
    void process(Steinberg::int32 samples, Steinberg::Vst::IParameterChanges* changes)
    {
        Vantle::Test::ProcessDataBuilder block(std::max(samples, Steinberg::int32{1}));
        block.setNumSamples(samples).withParameterChanges(changes);
        EXPECT_EQ(processor->process(block.data()), Steinberg::kResultOk);
    }

    // A 0-sample block that carries parameter changes, as hosts flush them.
    void setParameters(const std::vector<std::pair<Steinberg::Vst::ParamID, double>>& values)
    {
        Vantle::VstHost::HostParameterChanges changes;
        for (const auto& [id, value] : values)
            changes.addPoint(id, 0, value);
        process(0, &changes);
    }

    // The saved state's bytes (a string, so a failed comparison prints text).
    std::string state()
    {
        Vantle::VstHost::MemoryStream stream;
        EXPECT_EQ(component->getState(&stream), Steinberg::kResultOk);
        return std::string(stream.bytes().begin(), stream.bytes().end());
    }

    Steinberg::tresult loadState(const std::string& bytes)
    {
        Vantle::VstHost::MemoryStream stream(bytes);
        return component->setState(&stream);
    }

    // Renders total samples in host blocks of blockSize (the last one may be shorter), with
    // the given events at absolute sample positions; returns the left channel.
    std::vector<float>
    render(Steinberg::int32 total, Steinberg::int32 blockSize,
           const std::vector<std::pair<Steinberg::int32, Steinberg::Vst::Event>>& events = {},
           std::vector<float>* right = nullptr)
    {
        Vantle::Test::ProcessDataBuilder block(blockSize);
        Vantle::VstHost::HostEventList list;
        block.withEvents(&list);
        std::vector<float> left;
        left.reserve(static_cast<std::size_t>(total));
        for (Steinberg::int32 start = 0; start < total; start += blockSize)
        {
            const Steinberg::int32 n = std::min(blockSize, total - start);
            list.clear();
            for (const auto& [at, event] : events)
                if (at >= start && at < start + n)
                {
                    Steinberg::Vst::Event e = event;
                    e.sampleOffset = at - start;
                    list.add(e);
                }
            block.setNumSamples(n);
            EXPECT_EQ(processor->process(block.data()), Steinberg::kResultOk);
            const auto l = block.output(0).first(static_cast<std::size_t>(n));
            left.insert(left.end(), l.begin(), l.end());
            if (right)
            {
                const auto r = block.output(1).first(static_cast<std::size_t>(n));
                right->insert(right->end(), r.begin(), r.end());
            }
        }
        return left;
    }

    Vantle::VstHost::HostApplication application{u"Vantle Test Host"};
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> connection;
};

// Key 64 is E4: 440 Hz five semitones down.
inline const double kE4Hz = 440.0 * std::pow(2.0, -5.0 / 12.0);

// Plays key 64 and returns the strongest partial within a semitone of E4 over half a second
// (165 periods) after a quarter-second settle: the rate the host set reached the engine.
inline double playedPitch(HostedProcessor& host, double sampleRate)
{
    const auto total = static_cast<Steinberg::int32>(sampleRate * 0.75);
    const auto left = host.render(total, 512, {{0, Vantle::VstHost::noteOnEvent(0, 64)}});
    const std::span<const float> steady(left.data() + static_cast<std::size_t>(sampleRate * 0.25),
                                        static_cast<std::size_t>(sampleRate * 0.5));
    EXPECT_GT(Vantle::Test::rmsDb(steady), -30.0) << "the note sounds";
    return Vantle::Test::peakFrequency(steady, sampleRate, 310.0, 350.0);
}

} // namespace Vantle::Test
