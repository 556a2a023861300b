#pragma once

// The linked plug-in's audio processor for fuzz targets: created through its
// create function, set up and processing at 48 kHz or the rate given, driven
// only through its VST3 interfaces. Blocks render into host buffers of
// kMaxBlock samples.

#include "plugin/audio_component.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/vst/process_data_builder.h"
#include "tools/vsthost/host_application.h"
#include "tools/vsthost/host_event_list.h"
#include "tools/vsthost/memory_stream.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace Vantle::Test
{

class FuzzProcessor
{
public:
    static constexpr Steinberg::int32 kMaxBlock = 512;

    explicit FuzzProcessor(double rate = 48000.0)
        : sampleRate(rate)
    {
        Steinberg::FUnknown* unknown = Vantle::createProcessorInstance(nullptr);
        VANTLE_FUZZ_CHECK(unknown);
        component = Steinberg::FUnknownPtr<Steinberg::Vst::IComponent>(unknown);
        unknown->release();
        processor = Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor>(component);
        VANTLE_FUZZ_CHECK(component && processor);
        VANTLE_FUZZ_CHECK(component->initialize(&application) == Steinberg::kResultOk);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32,
                                           kMaxBlock, rate};
        VANTLE_FUZZ_CHECK(processor->setupProcessing(setup) == Steinberg::kResultOk);
        VANTLE_FUZZ_CHECK(component->setActive(true) == Steinberg::kResultOk);
        VANTLE_FUZZ_CHECK(processor->setProcessing(true) == Steinberg::kResultOk);
    }
    ~FuzzProcessor()
    {
        processor->setProcessing(false);
        component->setActive(false);
        component->terminate();
    }
    FuzzProcessor(const FuzzProcessor&) = delete;
    FuzzProcessor& operator=(const FuzzProcessor&) = delete;

    std::string state()
    {
        VstHost::MemoryStream stream;
        VANTLE_FUZZ_CHECK(component->getState(&stream) == Steinberg::kResultOk);
        return {stream.bytes().begin(), stream.bytes().end()};
    }

    // The stream hands out at most readChunk bytes per read, as some hosts' do.
    Steinberg::tresult
    load(std::string_view bytes,
         Steinberg::int32 readChunk = std::numeric_limits<Steinberg::int32>::max())
    {
        VstHost::MemoryStream stream(bytes);
        stream.setReadChunk(readChunk);
        return component->setState(&stream);
    }

    // Every sample of both output channels is a finite number.
    static bool finiteOutput(ProcessDataBuilder& block)
    {
        for (Steinberg::int32 channel = 0; channel < 2; ++channel)
            for (const float sample : block.output(channel))
                if (!std::isfinite(sample)) return false;
        return true;
    }

    // A held note rendered for a few blocks, then let go.
    void playNoteAndCheckOutput()
    {
        VstHost::HostEventList events;
        ProcessDataBuilder block(kMaxBlock);
        block.withContext(48000.0, 120.0, 0.0).withEvents(&events);
        for (int i = 0; i < 4; ++i)
        {
            events.clear();
            if (i == 0) events.add(VstHost::noteOnEvent(0, 60));
            if (i == 3) events.add(VstHost::noteOffEvent(0, 60));
            VANTLE_FUZZ_CHECK(processor->process(block.data()) == Steinberg::kResultOk);
            VANTLE_FUZZ_CHECK(finiteOutput(block));
            block.advanceTransport();
        }
    }

    VstHost::HostApplication application{u"Vantle Fuzz Host"};
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    const double sampleRate;
};

} // namespace Vantle::Test
