#include "dsp/noise_color_bank.h"

#include "dsp/cpu_features.h"
#include "dsp/generator/lehmer_random.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using Tolvek::Dsp::NoiseColorBank;
using Tolvek::Dsp::Generator::LehmerRandom;

// The same white noise the noise module draws, as the bank's input.
static std::vector<float> whiteNoise(int64_t n)
{
    std::vector<float> buffer(static_cast<std::size_t>(n));
    uint32_t seed = LehmerRandom::kStartSeed;
    LehmerRandom::fill(seed, buffer.data(), static_cast<uint32_t>(n));
    return buffer;
}

// Samples per second of one voice's coloured noise (four band sections per sample).
static void BM_NoiseColorBank_Process(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const std::vector<float> buffer = whiteNoise(n);
    NoiseColorBank bank;
    bank.setSampleRate(88200.f);
    bank.setColor(3.f);
    std::vector<float> out(buffer.size());
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < buffer.size(); ++i)
            out[i] = bank.process(buffer[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NoiseColorBank_Process)->Arg(64)->Arg(512);

// The same through the block step, as the noise module runs it: the wide build where the
// processor has AVX2 (Block), and the SSE2 build (BlockBaseline).
static void runBlock(benchmark::State& state, bool wide)
{
    Tolvek::Dsp::allowAvx2(wide);
    const int64_t n = state.range(0);
    const std::vector<float> buffer = whiteNoise(n);
    NoiseColorBank bank;
    bank.setSampleRate(88200.f);
    bank.setColor(3.f);
    std::vector<float> out(buffer.size());
    for (auto _ : state)
    {
        bank.process(buffer.data(), out.data(), static_cast<int32_t>(n));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    Tolvek::Dsp::allowAvx2(true);
}
static void BM_NoiseColorBank_Block(benchmark::State& state)
{
    runBlock(state, true);
}
static void BM_NoiseColorBank_BlockBaseline(benchmark::State& state)
{
    runBlock(state, false);
}
BENCHMARK(BM_NoiseColorBank_Block)->Arg(64)->Arg(512);
BENCHMARK(BM_NoiseColorBank_BlockBaseline)->Arg(64)->Arg(512);
