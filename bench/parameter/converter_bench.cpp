// Cost of the audio-thread conversions as the engine calls them: through the
// IConverter interface, one value per call.

#include "parameter/shared_converters.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{

using Tolvek::Parameter::IConverter;

constexpr int kValues = 256;

// Returns 256 evenly spaced normalized inputs i/255, from exactly 0 to exactly 1.
std::array<float, kValues> rampValues()
{
    std::array<float, kValues> values{};
    for (int i = 0; i < kValues; ++i)
        values[i] = static_cast<float>(i) / (kValues - 1);
    return values;
}

// The results are summed so that each call's value is used, and DoNotOptimize on the sum keeps the
// loop from being removed. Items are single calls.
void runToPlain(benchmark::State& state, const IConverter& converter)
{
    const auto inputs = rampValues();
    for (auto _ : state)
    {
        float sum = 0.f;
        for (float x : inputs)
            sum += converter.toPlain(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void runToNormalized(benchmark::State& state, const IConverter& converter)
{
    // The plain inputs are made once, outside the timed loop, from the same ramp. toNormalized
    // therefore gets values spanning the converter's own plain range, ends included.
    std::array<float, kValues> plains{};
    const auto inputs = rampValues();
    for (int i = 0; i < kValues; ++i)
        plains[i] = converter.toPlain(inputs[i]);
    for (auto _ : state)
    {
        float sum = 0.f;
        for (float p : plains)
            sum += converter.toNormalized(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

// Each benchmark times one shared converter object, passed by reference through the interface as
// the engine calls it.
void BM_Converter_LinearToPlain(benchmark::State& state)
{
    runToPlain(state, Tolvek::Parameter::percentConverter());
}
void BM_Converter_ExponentialToPlain(benchmark::State& state)
{
    runToPlain(state, Tolvek::Parameter::cutoffConverter());
}
void BM_Converter_DezibelToPlain(benchmark::State& state)
{
    runToPlain(state, Tolvek::Parameter::volumeDbConverter());
}
void BM_Converter_ListToPlain(benchmark::State& state)
{
    runToPlain(state, Tolvek::Parameter::modTargetConverter());
}
void BM_Converter_ExponentialToNormalized(benchmark::State& state)
{
    runToNormalized(state, Tolvek::Parameter::cutoffConverter());
}
void BM_Converter_DezibelToNormalized(benchmark::State& state)
{
    runToNormalized(state, Tolvek::Parameter::volumeDbConverter());
}

} // namespace

// The functions have internal linkage, but registering them at file scope still adds them to the
// run.
BENCHMARK(BM_Converter_LinearToPlain);
BENCHMARK(BM_Converter_ExponentialToPlain);
BENCHMARK(BM_Converter_DezibelToPlain);
BENCHMARK(BM_Converter_ListToPlain);
BENCHMARK(BM_Converter_ExponentialToNormalized);
BENCHMARK(BM_Converter_DezibelToNormalized);
