#include "dsp/filter/kamm.h"

#include "bench/dsp/filter_bench.h"

#include <benchmark/benchmark.h>

using Tolvek::Dsp::Filter::Kamm;

// Stereo frames per second through one voice's comb, in place.
static void BM_Kamm_Asymmetric(benchmark::State& state)
{
    Kamm<2> comb;
    comb.setSampleRate(88200.f);
    comb.setMode(Kamm<2>::kAsymmetric);
    comb.setCutoff(700.f);
    comb.setResonance(0.8f);
    Vantle::Bench::timeInPlace(state, comb);
}
BENCHMARK(BM_Kamm_Asymmetric)->Arg(64)->Arg(512);
