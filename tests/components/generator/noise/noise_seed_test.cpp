/*
 * Checks that the noise seed, shared by all noise processors, loses no steps when two processors
 * on separate threads draw from it at once. Each thread plays one note for 3000 runs of 64
 * samples. Afterwards the seed must have moved exactly 2 × 3000 × 64 = 384000 steps from where it
 * began.
 */
#include "components/generator/noise/noise_seed.h"

#include "components/generator/noise/processor.h"
#include "dsp/generator/lehmer_random.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/support/engine/module_rig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

using namespace Tolvek;
using Components::Generator::Noise::NoiseSeed;

TEST(NoiseSeed, NoiseSourcesOnTwoAudioThreadsDrawEveryValueExactlyOnce)
{
    constexpr int kRuns = 3000;
    constexpr int32_t kRun = 64;
    // Read before either thread starts, and held as uint32 so the expected product below wraps
    // modulo 2^32.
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
              start * Dsp::Generator::LehmerRandom::jump(2u * kRuns * kRun));
}
