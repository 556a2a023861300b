/*
 * Benchmarks the distortion effect through the shared rig in two cases, once with the prepared
 * sine input and once with silent flagged input. Both are counted in host frames.
 */
#include "components/effect/distortion/processor.h"

#include "bench/components/effect_bench_rig.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"

namespace
{

namespace Distortion = Tolvek::Components::Effect::Distortion;
using Vantle::Bench::EffectBenchRig;

std::unique_ptr<EffectBenchRig> makeDistortion()
{
    auto rig = EffectBenchRig::make<Distortion::Processor>(
        Tolvek::Parameter::ComponentId::kDistortion, Tolvek::Parameter::DistortionParameters());
    // Active is set through its normalized value, and the other two as plain values.
    rig->setNormalized(Distortion::kActive, 1.f);
    rig->setPlain(Distortion::kAmount, 60.f);
    rig->setPlain(Distortion::kDrive, 40.f);
    return rig;
}

// Items are host frames (both channels).
void BM_Distortion_process(benchmark::State& state)
{
    auto rig = makeDistortion();
    for (auto _ : state)
        rig->renderBlock(false);
    Vantle::Bench::countFrames(state);
}
BENCHMARK(BM_Distortion_process);

void BM_Distortion_silent(benchmark::State& state)
{
    auto rig = makeDistortion();
    // Each run is zeros flagged silent, so this measures the module on an idle bus.
    for (auto _ : state)
        rig->renderBlock(true);
    Vantle::Bench::countFrames(state);
}
BENCHMARK(BM_Distortion_silent);

} // namespace
