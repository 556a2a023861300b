/*
 * Times one noise generator voice through the shared module rig. The processor is built from its
 * component and given a colour and a note, and each iteration runs one 64-sample voice run, with
 * items counted as voice samples.
 */
#include "bench/components/module_bench_rig.h"
#include "components/generator/noise/processor.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"

#include <benchmark/benchmark.h>

using Tolvek::Components::Generator::Noise::Processor;
namespace Param = Tolvek::Components::Generator::Noise::Param;
using Vantle::Bench::kRun;

// One noise source, one 64-sample voice run: stream, four band sections, two channels.
static void BM_Noise_Run(benchmark::State& state)
{
    Vantle::Bench::ModuleBenchRig<Processor> rig(Tolvek::Parameter::ComponentId::kNoise,
                                                 Tolvek::Parameter::NoiseParameters());
    rig.set(Param::kColor, 40.f);
    // The note is sent once before timing, so every iteration continues the same started voice.
    rig.noteOn(60);
    for (auto _ : state)
    {
        rig.run();
        benchmark::DoNotOptimize(rig.bus.channel(0));
        benchmark::ClobberMemory();
    }
    // kRun is 64, so items per second divided by 64 gives voice runs per second.
    state.SetItemsProcessed(state.iterations() * kRun);
}
BENCHMARK(BM_Noise_Run);
