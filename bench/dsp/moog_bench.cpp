/*
 * Times the ladder filter in place through the shared timeInPlace helper. runLadder configures a
 * stereo Moog at 88.2 kHz with a cutoff and resonance, and the two benchmarks select the 24 dB
 * low-pass and 12 dB high-pass modes.
 */
#include "dsp/filter/moog.h"

#include "bench/dsp/filter_bench.h"

#include <benchmark/benchmark.h>

using Tolvek::Dsp::Filter::Moog;

// Stereo frames per second through one voice's ladder, in place.
static void runLadder(benchmark::State& state, int32_t mode)
{
    Moog<2> filter;
    filter.setSampleRate(88200.f);
    filter.setCutoff(1200.f);
    filter.setResonance(0.8f);
    filter.setMode(mode);
    Vantle::Bench::timeInPlace(state, filter);
}

static void BM_Moog_Lp24(benchmark::State& state)
{
    runLadder(state, Moog<2>::kLp24);
}
static void BM_Moog_Hp12(benchmark::State& state)
{
    runLadder(state, Moog<2>::kHp12);
}
BENCHMARK(BM_Moog_Lp24)->Arg(64)->Arg(512);
BENCHMARK(BM_Moog_Hp12)->Arg(512);
