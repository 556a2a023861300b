/*
 * Times the trance gate effect processor through the effect bench rig. makeGate builds one
 * configured rig, and each benchmark renders blocks from it in a loop: once with renderBlock's
 * flag false, and once with it true for the case named silent. Frames are counted through
 * countFrames.
 */
#include "components/effect/trance_gate/processor.h"

#include "bench/components/effect_bench_rig.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"

namespace
{

namespace Gate = Tolvek::Components::Effect::TranceGate;
using Vantle::Bench::EffectBenchRig;

// A busy patch: stereo rows, shuffled sixteenths, a fade-in, some width.
std::unique_ptr<EffectBenchRig> makeGate()
{
    auto rig = EffectBenchRig::make<Gate::Processor>(Tolvek::Parameter::ComponentId::kStepSeq,
                                                     Tolvek::Parameter::TGateParameters());
    // kActive is set by normalized value, while the other parameters are set by plain values in
    // their own units.
    rig->setNormalized(Gate::kActive, 1.f);
    rig->setPlain(Gate::kMode, 1.f);
    rig->setPlain(Gate::kSpeed, 3.f);
    rig->setPlain(Gate::kShuffle, 40.f);
    rig->setPlain(Gate::kWidth, 70.f);
    rig->setPlain(Gate::kFadeIn, 4.f);
    rig->setPlain(Gate::kLength, 16.f);
    return rig;
}

// Items are host frames (both channels).
void BM_TranceGate_process(benchmark::State& state)
{
    // The rig is built and configured before the loop, so set-up is not part of the timing.
    auto rig = makeGate();
    for (auto _ : state)
        rig->renderBlock(false);
    Vantle::Bench::countFrames(state);
}
BENCHMARK(BM_TranceGate_process);

void BM_TranceGate_silent(benchmark::State& state)
{
    auto rig = makeGate();
    for (auto _ : state)
        rig->renderBlock(true);
    Vantle::Bench::countFrames(state);
}
BENCHMARK(BM_TranceGate_silent);

} // namespace
