#include "components/generator/noise/noise_seed.h"

#include "components/generator/noise/processor.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/support/engine/module_rig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

using namespace Tolvek;
using Components::Generator::Noise::NoiseSeed;

TEST(NoiseSeed, JumpIsThatManyStepsOfTheRecurrence)
{
    for (uint32_t n : {0u, 1u, 2u, 63u, 64u, 1000u})
    {
        uint32_t stepped = 8987324u;
        for (uint32_t i = 0; i < n; ++i)
            stepped *= 16807u;
        EXPECT_EQ(8987324u * NoiseSeed::jump(n), stepped) << n;
    }
}

TEST(NoiseSeed, FillDrawsTheValuesOfSingleSteps)
{
    for (uint32_t n : {0u, 1u, 3u, 4u, 7u, 64u})
    {
        uint32_t stepped = 8987324u;
        uint32_t filled = 8987324u;
        float out[64];
        NoiseSeed::fill(filled, out, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            stepped *= 16807u;
            const float white = static_cast<float>(static_cast<int32_t>(stepped)) / 2147483648.f;
            ASSERT_EQ(out[i], white) << "n " << n << " value " << i;
        }
        EXPECT_EQ(filled, stepped) << "n " << n;
    }
}

TEST(NoiseSeed, NoiseSourcesOnTwoAudioThreadsDrawEveryValueExactlyOnce)
{
    constexpr int kRuns = 3000;
    constexpr int32_t kRun = 64;
    const auto start = static_cast<uint32_t>(NoiseSeed::current());

    const auto play = []
    {
        Vantle::Test::ModuleRig<Components::Generator::Noise::Processor> rig(
            Parameter::NoiseParameters(), Parameter::ComponentId::kNoise);
        rig.noteOn(60);
        for (int run = 0; run < kRuns; ++run)
            rig.run(kRun);
    };
    std::thread a(play);
    std::thread b(play);
    a.join();
    b.join();

    // A lost update would leave the seed fewer steps on.
    EXPECT_EQ(static_cast<uint32_t>(NoiseSeed::current()),
              start * NoiseSeed::jump(2u * kRuns * kRun));
}
