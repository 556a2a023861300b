#include "dsp/filter/kamm.h"

#include "bench/dsp/filter_bench.h"

#include <benchmark/benchmark.h>

using Tolvek::Dsp::Filter::Kamm;

// Stereo frames per second through one voice's comb, in place.
static void BM_Kamm_Asymmetric(benchmark::State& state)
{
    const int64_t frames = state.range(0);
    Vantle::Bench::StereoBlock block(frames);
    Kamm<2> comb;
    comb.setSampleRate(88200.f);
    comb.setMode(Kamm<2>::kAsymmetric);
    comb.setCutoff(700.f);
    comb.setResonance(0.8f);
    for (auto _ : state)
    {
        block.reload();
        comb.processBlock(block.channels, static_cast<int32_t>(frames));
        benchmark::DoNotOptimize(block.left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_Kamm_Asymmetric)->Arg(64)->Arg(512);
