// A reset leaves each effect after the voices as a new one: a bad sample it took in (NaN, an
// infinity, a value near the float limit) is gone, and the same input then gives the same
// output as in an effect just made at that rate, sample for sample, without allocating.

#include "components/effect/delay/processor.h"
#include "components/effect/distortion/processor.h"
#include "components/effect/trance_gate/processor.h"

#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/components/effect/effect_rig.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

namespace Ids = Tolvek::Parameter::ComponentId;
namespace Distortion = Tolvek::Components::Effect::Distortion;
namespace Gate = Tolvek::Components::Effect::TranceGate;
namespace Delay = Tolvek::Components::Effect::Delay;
using Vantle::Test::EffectRig;

constexpr float kRate = 48000.f;

struct EffectCase
{
    const char* name;
    std::function<EffectRig()> make;
};

const std::vector<EffectCase>& effects()
{
    static const std::vector<EffectCase> cases{
        {"distortion",
         []
         {
             auto rig = EffectRig::make<Distortion::Processor>(
                 Ids::kDistortion, Tolvek::Parameter::DistortionParameters(), kRate);
             rig.setNormalized(Distortion::kActive, 1.f);
             rig.setPlain(Distortion::kAmount, 60.f);
             rig.setPlain(Distortion::kDrive, 30.f);
             return rig;
         }},
        {"trance gate",
         []
         {
             auto rig = EffectRig::make<Gate::Processor>(
                 Ids::kStepSeq, Tolvek::Parameter::TGateParameters(), kRate);
             rig.setNormalized(Gate::kActive, 1.f);
             rig.setNormalized(Gate::kMix, 1.f);
             for (uint32_t step = 0; step < 32; step += 2)
                 rig.setNormalized(Gate::kStepLeft + step, 1.f);
             rig.setPlain(Gate::kFadeIn, 2.f);
             return rig;
         }},
        {"stereo delay",
         []
         {
             auto rig = EffectRig::make<Delay::Processor>(
                 Ids::kStereoDelay, Tolvek::Parameter::DelayParameters(), kRate);
             rig.setNormalized(Delay::kActive, 1.f);
             // Free times of 10 and 15 ms, so echoes of the bad sample would fall inside the
             // segment after the reset.
             rig.setNormalized(Delay::kSync, 0.f);
             rig.setNormalized(Delay::kLeftTime, 0.01f);
             rig.setNormalized(Delay::kRightTime, 0.015f);
             rig.setPlain(Delay::kFeedback, 90.f);
             return rig;
         }},
    };
    return cases;
}

bool allFinite(const std::vector<float>& x)
{
    return std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); });
}

TEST(EffectReset, BadSampleIsGoneAndTheEffectPlaysAsANewOne)
{
    const auto tone = Vantle::Test::makeSine(220.0, kRate, 4800, 0.5);
    for (const EffectCase& effect : effects())
    {
        for (const float bad :
             {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
              -std::numeric_limits<float>::infinity(), 1e35f})
        {
            SCOPED_TRACE(std::string(effect.name) + ", " + std::to_string(bad));
            EffectRig used = effect.make();
            auto input = tone;
            input[1000] = bad;
            used.renderMono(input);

            {
                Vantle::Test::AllocationCounter counter;
                used.processor->reset();
                EXPECT_EQ(counter.count(), 0u);
            }
            // A new effect would meet the host's transport where this one stands.
            EffectRig fresh = effect.make();
            fresh.context = used.context;
            const auto after = used.renderMono(tone);
            const auto expected = fresh.renderMono(tone);

            EXPECT_TRUE(allFinite(after.left) && allFinite(after.right));
            EXPECT_EQ(after.left, expected.left);
            EXPECT_EQ(after.right, expected.right);
            EXPECT_GT(Vantle::Test::peak(after.left), 0.05);
        }
    }
}

// The rings keep their length through a reset, and a rate change before it is honoured: the
// reset delay is the new-rate delay.
TEST(EffectReset, DelayAfterRateChangeMatchesANewDelayAtThatRate)
{
    EffectRig used = effects()[2].make();
    used.renderMono(Vantle::Test::makeSine(330.0, kRate, 9600, 0.5));
    used.setSampleRate(96000.f);
    used.processor->reset();
    auto fresh = effects()[2].make();
    fresh.setSampleRate(96000.f);
    fresh.context = used.context;
    const auto tone = Vantle::Test::makeSine(220.0, 96000.0, 9600, 0.5);
    EXPECT_EQ(used.renderMono(tone).left, fresh.renderMono(tone).left);
}

} // namespace
