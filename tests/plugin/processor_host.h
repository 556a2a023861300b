#pragma once

// The host's side of one audio processor: created through the factory's
// create function, reached only through the VST3 interfaces it answers, and
// driven as a host drives it (initialize, set-up, activate, process blocks,
// state through streams).

#include "plugin/audio_component.h"

#include "tests/support/vst/host_application.h"
#include "tests/support/vst/host_event_list.h"
#include "tests/support/vst/host_parameter_changes.h"
#include "tests/support/vst/host_stream.h"
#include "tests/support/vst/process_data_builder.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace VantleTest
{

// A tag as the host sees it: (parameter index << 16) | module id.
constexpr Steinberg::Vst::ParamID tag(Steinberg::uint32 index, Steinberg::uint32 moduleId)
{
    return (index << 16) | moduleId;
}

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

class ProcessorHost
{
public:
    ProcessorHost()
        : unknown(Vantle::createProcessorInstance(nullptr))
        , component(unknown)
        , processor(unknown)
        , connection(unknown)
    {
    }

    ~ProcessorHost()
    {
        processor->setProcessing(false);
        component->setActive(false);
        component->terminate();
        component = nullptr;
        processor = nullptr;
        connection = nullptr;
        unknown->release();
    }

    ProcessorHost(const ProcessorHost&) = delete;
    ProcessorHost& operator=(const ProcessorHost&) = delete;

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

    // A 0-sample block that carries parameter changes, as hosts flush them.
    void setParameters(const std::vector<std::pair<Steinberg::Vst::ParamID, double>>& values)
    {
        Vantle::Test::HostParameterChanges changes;
        for (const auto& [id, value] : values)
            changes.addPoint(id, 0, value);
        Vantle::Test::ProcessDataBuilder block(0);
        block.setNumSamples(0).withParameterChanges(&changes);
        processor->process(block.data());
    }

    // The saved state's bytes (a string, so a failed comparison prints text).
    std::string state()
    {
        Vantle::Test::HostStream stream;
        EXPECT_EQ(component->getState(&stream), Steinberg::kResultOk);
        return std::string(stream.bytes().begin(), stream.bytes().end());
    }

    Steinberg::tresult loadState(const std::string& bytes)
    {
        Vantle::Test::HostStream stream(std::vector<char>(bytes.begin(), bytes.end()));
        return component->setState(&stream);
    }

    // Renders total samples in host blocks of blockSize (the last one may be
    // shorter), with the given events at absolute sample positions; returns
    // the left channel.
    std::vector<float>
    render(Steinberg::int32 total, Steinberg::int32 blockSize,
           const std::vector<std::pair<Steinberg::int32, Steinberg::Vst::Event>>& events = {},
           std::vector<float>* right = nullptr)
    {
        Vantle::Test::ProcessDataBuilder block(blockSize);
        Vantle::Test::HostEventList list;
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
            processor->process(block.data());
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

    Vantle::Test::HostApplication application;
    Steinberg::FUnknown* unknown;
    Steinberg::FUnknownPtr<Steinberg::Vst::IComponent> component;
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> connection;
};

} // namespace VantleTest
