// Hosts that load several instances at once create and initialize their edit controllers on
// several threads. Process-wide state the controllers share (the SDK's update handler, the
// host knob mode, the per-user files) must come through that whole: every controller ends up
// as complete as one started alone. Under ThreadSanitizer the same run shows any unguarded
// access to that state.

#include "tests/plugin/bundle_host.h"
#include "tests/support/start_gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::BundleController;
using Vantle::Test::BundleTest;

namespace
{

constexpr int kThreads = 6;

struct Started
{
    std::unique_ptr<BundleController> controller;
    tresult initialized = kInternalError;
    int32 parameters = -1;
    int32 units = -1;
};

using ConcurrentStart = BundleTest;

// The per-user folder is new, so the threads also race to create the preferences and MIDI
// mapping files.
TEST_F(ConcurrentStart, ControllersCreatedAndInitializedTogetherAreEachComplete)
{
    std::vector<Started> started(kThreads);
    Vantle::Test::StartGate ready(kThreads);
    {
        std::vector<std::jthread> threads;
        for (Started& slot : started)
            threads.emplace_back(
                [&]
                {
                    ready.arriveAndWait();
                    slot.controller = std::make_unique<BundleController>(*factory);
                    if (!slot.controller->edit) return;
                    slot.initialized = slot.controller->initialize();
                    slot.parameters = slot.controller->edit->getParameterCount();
                    if (slot.controller->units) slot.units = slot.controller->units->getUnitCount();
                });
    }

    // One started alone is the reference.
    BundleController alone(*factory);
    ASSERT_TRUE(alone.edit);
    ASSERT_EQ(alone.initialize(), kResultOk);
    const auto reference = alone.parameterInfos();
    ASSERT_EQ(reference.size(), 193u);

    for (std::size_t i = 0; i < started.size(); ++i)
    {
        SCOPED_TRACE("controller " + std::to_string(i));
        Started& s = started[i];
        ASSERT_TRUE(s.controller && s.controller->edit);
        EXPECT_EQ(s.initialized, kResultOk);
        EXPECT_EQ(s.parameters, 193);
        EXPECT_EQ(s.units, alone.units->getUnitCount());
        const auto infos = s.controller->parameterInfos();
        ASSERT_EQ(infos.size(), reference.size());
        for (std::size_t p = 0; p < infos.size(); ++p)
        {
            EXPECT_EQ(infos[p].id, reference[p].id);
            EXPECT_EQ(infos[p].defaultNormalizedValue, reference[p].defaultNormalizedValue);
            EXPECT_EQ(s.controller->edit->getParamNormalized(infos[p].id),
                      reference[p].defaultNormalizedValue);
        }
        ParamID mapped = 0;
        EXPECT_EQ(s.controller->midi->getMidiControllerAssignment(0, 0, 64, mapped), kResultOk);
        EXPECT_EQ(mapped, 0x2000Du) << "the sustain pedal";
    }
}

} // namespace
