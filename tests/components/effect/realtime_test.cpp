#include "components/effect/delay/processor.h"
#include "components/effect/distortion/processor.h"
#include "components/effect/trance_gate/processor.h"

#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/components/effect/effect_rig.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

namespace Ids = Tolvek::Parameter::ComponentId;
using Vantle::Test::EffectRig;

// The three effects in the root's order over one host block, every one of
// them active and working.
TEST(EffectChain, HostBlockAllocatesNothing)
{
    namespace Distortion = Tolvek::Components::Effect::Distortion;
    namespace Gate = Tolvek::Components::Effect::TranceGate;
    namespace Delay = Tolvek::Components::Effect::Delay;
    constexpr float kRate = 48000.f;

    auto distortion = EffectRig::make<Distortion::Processor>(
        Ids::kDistortion, Tolvek::Parameter::DistortionParameters(), kRate);
    distortion.setNormalized(Distortion::kActive, 1.f);
    distortion.setPlain(Distortion::kAmount, 40.f);
    auto gate = EffectRig::make<Gate::Processor>(Ids::kStepSeq,
                                                 Tolvek::Parameter::TGateParameters(), kRate);
    gate.setNormalized(Gate::kActive, 1.f);
    gate.setPlain(Gate::kFadeIn, 3.f);
    auto delay = EffectRig::make<Delay::Processor>(Ids::kStereoDelay,
                                                   Tolvek::Parameter::DelayParameters(), kRate);
    delay.setNormalized(Delay::kActive, 1.f);
    delay.setNormalized(Delay::kSync, 1.f);

    auto left = Vantle::Test::makeSine(220.0, kRate, 256, 0.5);
    auto right = Vantle::Test::makeSine(330.0, kRate, 256, 0.5);
    // A first block outside the counter: parameter changes cost nothing extra
    // at the next one, but it shows the steady state.
    for (EffectRig* rig : {&distortion, &gate, &delay})
        rig->render(left, right);

    // Contour and speed change, which the gate recomputes on the audio thread.
    gate.setPlain(Gate::kContour, 0.02f);
    gate.setPlain(Gate::kSpeed, 4.f);
    delay.context.tempo = 133.0;
    Vantle::Test::AllocationCounter counter;
    for (EffectRig* rig : {&distortion, &gate, &delay})
        rig->render(left, right);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(Vantle::Test::peak(left), 0.0);
}

} // namespace
