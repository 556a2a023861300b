#include "dsp/filter/biquad_cascade.h"

#include "bench/dsp/filter_bench.h"

#include <benchmark/benchmark.h>

using Tolvek::Dsp::Filter::BiquadCascade;

// Stereo frames per second through one voice's biquad, in place, one block per iteration
// (the reload of the block is included: about 0.1 ns a frame).
static void runBiquad(benchmark::State& state, int32_t type)
{
    BiquadCascade<2> filter;
    filter.setSampleRate(88200.f);
    filter.setType(type);
    filter.setCutoff(1200.f);
    filter.setResonance(0.6f);
    Vantle::Bench::timeInPlace(state, filter);
}

static void BM_BiquadCascade_Lp12(benchmark::State& state)
{
    runBiquad(state, BiquadCascade<2>::kLp12);
}
static void BM_BiquadCascade_Lp24(benchmark::State& state)
{
    runBiquad(state, BiquadCascade<2>::kLp24);
}
BENCHMARK(BM_BiquadCascade_Lp12)->Arg(64)->Arg(512);
BENCHMARK(BM_BiquadCascade_Lp24)->Arg(64)->Arg(512);

// The per-frame step the way a caller without the block loop would use it.
static void BM_BiquadCascade_Lp24PerFrame(benchmark::State& state)
{
    const int64_t frames = state.range(0);
    Vantle::Bench::StereoBlock block(frames);
    BiquadCascade<2> filter;
    filter.setSampleRate(88200.f);
    filter.setType(BiquadCascade<2>::kLp24);
    filter.setCutoff(1200.f);
    filter.setResonance(0.6f);
    for (auto _ : state)
    {
        block.reload();
        for (int64_t i = 0; i < frames; ++i)
        {
            Tolvek::Dsp::Filter::Lanes x;
            x[0] = block.left[static_cast<std::size_t>(i)];
            x[1] = block.right[static_cast<std::size_t>(i)];
            const auto y = filter.process(x);
            block.left[static_cast<std::size_t>(i)] = y[0];
            block.right[static_cast<std::size_t>(i)] = y[1];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_BiquadCascade_Lp24PerFrame)->Arg(512);
