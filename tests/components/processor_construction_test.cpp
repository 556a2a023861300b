// Module processors are built on the UI thread while the graph is made, and every one of them
// allocates there (its dock's pin table at least). An allocation that fails must come out as
// std::bad_alloc, which the audio component's host call turns into a result code; a constructor
// marked noexcept would end the host's process instead.

#include "components/effect/amplifier/processor.h"
#include "components/effect/delay/processor.h"
#include "components/effect/distortion/processor.h"
#include "components/effect/trance_gate/processor.h"
#include "components/filter/processor.h"
#include "components/generator/multi_osc/processor.h"
#include "components/generator/noise/processor.h"
#include "components/modulation/envelope/processor.h"
#include "components/modulation/lfo/processor.h"
#include "components/modulation/matrix/processor.h"
#include "components/modulation/slot/processor.h"
#include "components/voicing/master/glide_processor.h"
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <typeinfo>

namespace
{

namespace Comp = Tolvek::Components;

template <typename P>
void expectBadAllocFromTheFirstAllocation()
{
    SCOPED_TRACE(typeid(P).name());
    std::optional<P> processor;
    bool threw = false;
    bool failed = false;
    {
        const Vantle::Test::AllocationFailure failure(
            0, Vantle::Test::AllocationFailure::Then::KeepFailing);
        try
        {
            processor.emplace();
        }
        catch (const std::bad_alloc&)
        {
            threw = true;
        }
        failed = failure.failed();
    }
    EXPECT_TRUE(threw);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(processor.has_value());
}

TEST(ModuleProcessor, AConstructorOutOfMemoryThrowsBadAlloc)
{
    expectBadAllocFromTheFirstAllocation<Comp::Effect::Amplifier::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Effect::Delay::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Effect::Distortion::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Effect::TranceGate::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Filter::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Generator::MultiOsc::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Generator::Noise::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Modulation::Envelope::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Modulation::Lfo::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Modulation::Matrix::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Modulation::Slot::Processor>();
    expectBadAllocFromTheFirstAllocation<Comp::Voicing::Master::GlideProcessor>();
}

} // namespace
