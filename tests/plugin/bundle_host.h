#pragma once

// A host around the loaded bundle: a private per-user folder, the module
// entered and its factory held, and the two classes created through that
// factory and driven only through their VST3 interfaces. Members are torn
// down in reverse order, so instances go before the factory and the factory
// before ModuleExit and dlclose.

#include "tests/plugin/loaded_bundle.h"

#include "plugin/plugin_ids.h"

#include "tests/support/vst/host_application.h"
#include "tests/support/vst/host_event_list.h"
#include "tests/support/vst/host_parameter_changes.h"
#include "tests/support/vst/host_stream.h"
#include "tests/support/vst/process_data_builder.h"
#include "tests/vst/config_home.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace VantleTest
{

inline std::u16string text(const Steinberg::Vst::TChar* s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s));
}

inline Steinberg::Vst::ProcessSetup processSetup(double sampleRate, Steinberg::int32 maxBlock)
{
    Steinberg::Vst::ProcessSetup setup{};
    setup.processMode = Steinberg::Vst::kRealtime;
    setup.symbolicSampleSize = Steinberg::Vst::kSample32;
    setup.maxSamplesPerBlock = maxBlock;
    setup.sampleRate = sampleRate;
    return setup;
}

// The audio processor as the factory made it.
class BundleProcessor
{
public:
    explicit BundleProcessor(Steinberg::IPluginFactory& factory)
        : component(createInstance<Steinberg::Vst::IComponent>(factory, Vantle::kProcessorUID))
        , processor(Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor>(component))
        , connection(Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint>(component))
    {
    }
    ~BundleProcessor()
    {
        if (!component) return;
        processor->setProcessing(false);
        component->setActive(false);
        component->terminate();
    }
    BundleProcessor(const BundleProcessor&) = delete;
    BundleProcessor& operator=(const BundleProcessor&) = delete;

    Steinberg::tresult initialize() { return component->initialize(&application); }
    Steinberg::tresult setup(double sampleRate, Steinberg::int32 maxBlock = 4096)
    {
        auto setup = processSetup(sampleRate, maxBlock);
        return processor->setupProcessing(setup);
    }

    // initialize, set-up, activate, start processing; each must succeed.
    void start(double sampleRate, Steinberg::int32 maxBlock = 4096)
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

    std::vector<char> state()
    {
        Vantle::Test::HostStream stream;
        EXPECT_EQ(component->getState(&stream), Steinberg::kResultOk);
        return stream.bytes();
    }

    // Renders samples in host blocks of blockSize with note events at
    // absolute positions; the left channel.
    std::vector<float>
    render(Steinberg::int32 total, Steinberg::int32 blockSize,
           const std::vector<std::pair<Steinberg::int32, Steinberg::Vst::Event>>& events)
    {
        Vantle::Test::ProcessDataBuilder block(blockSize);
        Vantle::Test::HostEventList list;
        block.withEvents(&list);
        std::vector<float> left;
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
            const auto out = block.output(0).first(static_cast<std::size_t>(n));
            left.insert(left.end(), out.begin(), out.end());
        }
        return left;
    }

    Vantle::Test::HostApplication application;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> connection;
};

// The edit controller as the factory made it.
class BundleController
{
public:
    explicit BundleController(Steinberg::IPluginFactory& factory)
        : edit(createInstance<Steinberg::Vst::IEditController>(factory, Vantle::kControllerUID))
        , units(Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo>(edit))
        , midi(Steinberg::FUnknownPtr<Steinberg::Vst::IMidiMapping>(edit))
        , notes(Steinberg::FUnknownPtr<Steinberg::Vst::INoteExpressionController>(edit))
        , connection(Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint>(edit))
    {
    }
    ~BundleController()
    {
        if (edit) edit->terminate();
    }
    BundleController(const BundleController&) = delete;
    BundleController& operator=(const BundleController&) = delete;

    Steinberg::tresult initialize() { return edit->initialize(&application); }

    std::vector<Steinberg::Vst::ParameterInfo> parameterInfos() const
    {
        std::vector<Steinberg::Vst::ParameterInfo> infos(
            static_cast<std::size_t>(std::max(edit->getParameterCount(), Steinberg::int32{0})));
        for (std::size_t i = 0; i < infos.size(); ++i)
            EXPECT_EQ(edit->getParameterInfo(static_cast<Steinberg::int32>(i), infos[i]),
                      Steinberg::kResultOk);
        return infos;
    }

    std::u16string valueText(Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue value) const
    {
        Steinberg::Vst::String128 string{};
        EXPECT_EQ(edit->getParamStringByValue(tag, value, string), Steinberg::kResultOk);
        return text(string);
    }

    Vantle::Test::HostApplication application;
    Steinberg::IPtr<Steinberg::Vst::IEditController> edit;
    Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> units;
    Steinberg::FUnknownPtr<Steinberg::Vst::IMidiMapping> midi;
    Steinberg::FUnknownPtr<Steinberg::Vst::INoteExpressionController> notes;
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> connection;
};

// Each test gets a fresh per-user folder, set before the module is entered,
// and the module loaded, entered and its factory in hand.
class BundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.load()) << loadError();
        ASSERT_TRUE(module.enter());
        factory = module.factory();
        ASSERT_TRUE(factory);
    }

    const ConfigHome home;
    LoadedBundle module;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
};

} // namespace VantleTest
