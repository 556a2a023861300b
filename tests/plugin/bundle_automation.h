#pragma once

// One instance of the loaded bundle as a host sets it up to play automation runs: the
// processor and the controller made by the factory, initialized, connected both ways and the
// controller given the processor's state, then the AutomationPlayer over them. Disconnected
// before the two are terminated.

#include "tests/plugin/bundle_host.h"
#include "tests/support/vst/automation_player.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vantle::Test
{

class BundleAutomation
{
public:
    explicit BundleAutomation(Steinberg::IPluginFactory& factory)
        : processor(factory)
        , controller(factory)
    {
        EXPECT_EQ(processor.initialize(), Steinberg::kResultOk);
        EXPECT_EQ(controller.initialize(), Steinberg::kResultOk);
        EXPECT_EQ(processor.connection->connect(controller.connection), Steinberg::kResultOk);
        EXPECT_EQ(controller.connection->connect(processor.connection), Steinberg::kResultOk);
        Vantle::VstHost::MemoryStream state;
        EXPECT_EQ(processor.component->getState(&state), Steinberg::kResultOk);
        state.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        EXPECT_EQ(controller.edit->setComponentState(&state), Steinberg::kResultOk);
        player = std::make_unique<AutomationPlayer>(*processor.component, *processor.processor,
                                                    controller.edit.get());
    }
    ~BundleAutomation()
    {
        controller.connection->disconnect(processor.connection);
        processor.connection->disconnect(controller.connection);
    }
    BundleAutomation(const BundleAutomation&) = delete;
    BundleAutomation& operator=(const BundleAutomation&) = delete;

    SegmentOutcome play(const AutomationSegment& segment) { return player->play(segment); }

    BundleProcessor processor;
    BundleController controller;
    std::unique_ptr<AutomationPlayer> player;
};

} // namespace Vantle::Test
