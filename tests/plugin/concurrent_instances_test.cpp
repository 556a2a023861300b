// Several instances in one process, as a host runs them: processors play on
// their own audio threads while controllers are created, initialized and
// terminated on other threads, everything through the loaded module's factory.
// The sanitizer build with ThreadSanitizer runs this to find data races
// between instances (shared tables, seeds, the SDK's process-wide objects).

#include "tests/plugin/bundle_host.h"

#include "tests/support/vst/process_data_builder.h"
#include "tools/vsthost/host_event_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::BundleController;
using Vantle::Test::BundleProcessor;
using Vantle::Test::BundleTest;

namespace
{

constexpr int kProcessors = 3;
constexpr int kControllerThreads = 2;
constexpr int kControllersPerThread = 3;
constexpr int32 kBlock = 256;

// Plays a chord on and off until told to stop; false on any refused block or
// sample that is not a finite number.
bool play(IAudioProcessor& processor, const std::atomic<bool>& stop)
{
    Vantle::Test::ProcessDataBuilder block(kBlock);
    Vantle::VstHost::HostEventList events;
    block.withContext(48000.0, 120.0, 0.0).withEvents(&events);
    for (int n = 0; !stop.load() || n < 8; ++n)
    {
        events.clear();
        const auto pitch = static_cast<int16>(48 + n % 24);
        if (n % 4 == 0) events.add(Vantle::VstHost::noteOnEvent(0, pitch));
        if (n % 4 == 3) events.add(Vantle::VstHost::noteOffEvent(0, pitch - 3));
        if (processor.process(block.data()) != kResultOk) return false;
        for (int32 channel = 0; channel < 2; ++channel)
            for (const float sample : block.output(channel))
                if (!std::isfinite(sample)) return false;
        block.advanceTransport();
    }
    return true;
}

} // namespace

TEST_F(BundleTest, ProcessorsPlayWhileControllersStartOnOtherThreads)
{
    std::vector<std::unique_ptr<BundleProcessor>> processors;
    for (int i = 0; i < kProcessors; ++i)
    {
        processors.push_back(std::make_unique<BundleProcessor>(*factory));
        ASSERT_TRUE(processors.back()->component);
        processors.back()->start(48000.0, kBlock);
    }

    std::atomic<bool> stop{false};
    std::atomic<int> goodPlayers{0};
    std::vector<std::thread> audioThreads;
    for (const auto& processor : processors)
        audioThreads.emplace_back(
            [&stop, &goodPlayers, p = processor->processor.get()]
            {
                if (play(*p, stop)) ++goodPlayers;
            });

    std::atomic<int> goodControllers{0};
    std::vector<std::thread> uiThreads;
    for (int t = 0; t < kControllerThreads; ++t)
        uiThreads.emplace_back(
            [this, &goodControllers]
            {
                for (int k = 0; k < kControllersPerThread; ++k)
                {
                    BundleController controller(*factory);
                    if (controller.edit && controller.initialize() == kResultOk &&
                        controller.edit->getParameterCount() == 193)
                        ++goodControllers;
                }
            });
    for (std::thread& thread : uiThreads)
        thread.join();
    stop = true;
    for (std::thread& thread : audioThreads)
        thread.join();

    EXPECT_EQ(goodControllers.load(), kControllerThreads * kControllersPerThread);
    EXPECT_EQ(goodPlayers.load(), kProcessors);
}
