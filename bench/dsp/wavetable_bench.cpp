#include "dsp/generator/wavetable/table_set.h"

#include <benchmark/benchmark.h>

using Tolvek::Dsp::Generator::Wavetable::TableSet;

// A full build of all five shapes, as a rate change on set-up costs it.
static void BM_Wavetable_Build(benchmark::State& state)
{
    const auto rate = static_cast<float>(state.range(0));
    for (auto _ : state)
    {
        auto set = TableSet::build(rate);
        benchmark::DoNotOptimize(set.get());
    }
}
BENCHMARK(BM_Wavetable_Build)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(benchmark::kMillisecond);
