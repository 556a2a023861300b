#include "components/effect/delay/processor.h"

#include "bench/components/effect_bench_rig.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"

namespace
{

namespace Delay = Tolvek::Components::Effect::Delay;
using Vantle::Bench::EffectBenchRig;

// Synced as the graph leaves it, 1/8 and dotted 1/8, with feedback and cuts.
std::unique_ptr<EffectBenchRig> makeDelay()
{
    auto rig = EffectBenchRig::make<Delay::Processor>(Tolvek::Parameter::ComponentId::kStereoDelay,
                                                      Tolvek::Parameter::DelayParameters());
    rig->setNormalized(Delay::kActive, 1.f);
    rig->setNormalized(Delay::kSync, 1.f);
    rig->setPlain(Delay::kRightRate, 12.f);
    rig->setPlain(Delay::kFeedback, 60.f);
    rig->setPlain(Delay::kLoCut, 120.f);
    rig->setPlain(Delay::kHiCut, 6000.f);
    return rig;
}

// Items are host frames (both channels).
void BM_Delay_process(benchmark::State& state)
{
    auto rig = makeDelay();
    for (auto _ : state)
        rig->renderBlock(false);
    Vantle::Bench::countFrames(state);
}
BENCHMARK(BM_Delay_process);

// Silent input with echoes still sounding: the tail is rendered.
void BM_Delay_tail(benchmark::State& state)
{
    auto rig = makeDelay();
    rig->setPlain(Delay::kFeedback, 100.f);
    rig->setPlain(Delay::kLoCut, 20.f);
    rig->setPlain(Delay::kHiCut, 22050.f);
    rig->renderBlock(false);
    for (auto _ : state)
        rig->renderBlock(true);
    Vantle::Bench::countFrames(state);
}
BENCHMARK(BM_Delay_tail);

// Silent input after the tail has ended: runs are skipped.
void BM_Delay_tailEnded(benchmark::State& state)
{
    auto rig = makeDelay();
    for (auto _ : state)
        rig->renderBlock(true);
    Vantle::Bench::countFrames(state);
}
BENCHMARK(BM_Delay_tailEnded);

} // namespace
