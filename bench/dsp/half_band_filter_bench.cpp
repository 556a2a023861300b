#include "tests/support/dsp/half_band_filter.h"
#include "dsp/filter/stereo_half_band_decimator.h"

#include "bench/dsp/filter_bench.h"

#include <benchmark/benchmark.h>

#include <vector>

using Tolvek::Dsp::Filter::StereoHalfBandDecimator;
using Vantle::Test::CHalfBandFilter;

// Input (high-rate) samples per second of one channel's 2:1 decimation: a 256-frame host
// block is 512 voice-rate samples.
static void BM_HalfBand_Decimate(benchmark::State& state)
{
    const int64_t in = state.range(0);
    Vantle::Bench::StereoBlock block(in);
    std::vector<float> out(static_cast<std::size_t>(in / 2));
    CHalfBandFilter filter(12, true);
    for (auto _ : state)
    {
        filter.decimate(block.inputLeft.data(), out.data(), static_cast<int32_t>(in / 2));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * in);
}
BENCHMARK(BM_HalfBand_Decimate)->Arg(64)->Arg(512);

// Every output kept: the plain filter step.
static void BM_HalfBand_Process(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Vantle::Bench::StereoBlock block(n);
    std::vector<float> out(static_cast<std::size_t>(n));
    CHalfBandFilter filter(12, true);
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = filter.process(block.inputRight[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HalfBand_Process)->Arg(512);

// Stereo input frames per second through the stereo decimator; compare with twice the time
// of BM_HalfBand_Decimate, which is what one CHalfBandFilter per channel costs.
static void BM_HalfBand_DecimateStereo(benchmark::State& state)
{
    const int64_t in = state.range(0);
    Vantle::Bench::StereoBlock block(in);
    std::vector<float> outLeft(static_cast<std::size_t>(in / 2));
    std::vector<float> outRight(static_cast<std::size_t>(in / 2));
    StereoHalfBandDecimator decimator(12, true);
    for (auto _ : state)
    {
        decimator.decimate(block.inputLeft.data(), block.inputRight.data(), outLeft.data(),
                           outRight.data(), static_cast<int32_t>(in / 2));
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::DoNotOptimize(outRight.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * in);
}
BENCHMARK(BM_HalfBand_DecimateStereo)->Arg(64)->Arg(512);
