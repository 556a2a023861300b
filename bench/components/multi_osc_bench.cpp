#include "bench/components/module_bench_rig.h"
#include "components/generator/multi_osc/processor.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using Tolvek::Components::Generator::MultiOsc::Processor;
namespace Param = Tolvek::Components::Generator::MultiOsc::Param;
using Vantle::Bench::kRun;
using Rig = Vantle::Bench::ModuleBenchRig<Processor>;

namespace
{

void setUp(Rig& rig, float density, float syncMode)
{
    rig.set(Param::kDensity, density);
    rig.set(Param::kSpread, 30.f);
    rig.set(Param::kWidth, 60.f);
    rig.set(Param::kSyncMode, syncMode);
    rig.set(Param::kSync, 7.f);
    rig.noteOn(60);
}

// Items are voice samples: 1e9 / items_per_second is the time per sample in ns.
void reportPerSample(benchmark::State& state, int64_t samplesPerIteration)
{
    state.SetItemsProcessed(state.iterations() * samplesPerIteration);
}

} // namespace

// One oscillator, one 64-sample voice run; arguments: density (1 or 9 voices), sync mode.
static void BM_MultiOsc_Run(benchmark::State& state)
{
    Rig rig(Tolvek::Parameter::ComponentId::kOsc1, Tolvek::Parameter::MultiOscParameters());
    setUp(rig, static_cast<float>(state.range(0)), static_cast<float>(state.range(1)));
    for (auto _ : state)
    {
        rig.run();
        benchmark::DoNotOptimize(rig.bus.channel(0));
        benchmark::ClobberMemory();
    }
    reportPerSample(state, kRun);
}
BENCHMARK(BM_MultiOsc_Run)
    ->ArgNames({"density", "sync"})
    ->Args({1, 0})
    ->Args({9, 0})
    ->Args({1, 1})
    ->Args({9, 1});

// The full patch for one 256-frame host block at 48 kHz: 16 voices of two oscillators at
// density 9 (Osc2 hard-synced as the graph forces it), 512 voice frames each. Items are voice
// frames.
static void BM_MultiOsc_FullPatch(benchmark::State& state)
{
    constexpr int kVoices = 16;
    constexpr int kVoiceFrames = 512;
    std::vector<std::unique_ptr<Rig>> rigs;
    for (int v = 0; v < kVoices; ++v)
    {
        rigs.push_back(std::make_unique<Rig>(Tolvek::Parameter::ComponentId::kOsc1,
                                             Tolvek::Parameter::MultiOscParameters()));
        setUp(*rigs.back(), 9.f, 0.f);
        rigs.back()->noteOn(static_cast<int16_t>(48 + v));
        rigs.push_back(std::make_unique<Rig>(Tolvek::Parameter::ComponentId::kOsc2,
                                             Tolvek::Parameter::MultiOscParameters()));
        setUp(*rigs.back(), 9.f, 1.f);
        rigs.back()->noteOn(static_cast<int16_t>(48 + v));
    }
    for (auto _ : state)
    {
        for (int r = 0; r < kVoiceFrames / kRun; ++r)
            for (auto& rig : rigs)
                rig->run();
        benchmark::ClobberMemory();
    }
    reportPerSample(state, int64_t{kVoices} * kVoiceFrames);
}
BENCHMARK(BM_MultiOsc_FullPatch)->Unit(benchmark::kMicrosecond);
