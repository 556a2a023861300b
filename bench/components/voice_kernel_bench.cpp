#include "components/generator/multi_osc/fixed_phase.h"
#include "components/generator/multi_osc/voice_kernel.h"
#include "dsp/generator/wavetable/table_set.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

using namespace Tolvek::Components::Generator::MultiOsc;
using Tolvek::Dsp::Generator::Wavetable::ShapeIndex;
using Tolvek::Dsp::Generator::Wavetable::TableSet;

namespace
{

constexpr int32_t kRun = 64;

struct KernelInput
{
    KernelInput()
        : tables(TableSet::build(48000.f))
    {
        const auto& saw = tables->shape(ShapeIndex::Sawdown);
        increment = 440.f / 96000.f;
        octave = saw.octave(saw.octaveIndex(increment));
        syncIncrement = increment / 1.5f;
    }
    std::shared_ptr<const TableSet> tables;
    const float* octave = nullptr;
    float increment = 0.f;
    float syncIncrement = 0.f;
    alignas(32) std::array<float, kRun> out0{};
    alignas(32) std::array<float, kRun> out1{};
};

} // namespace

// One voice, one 64-sample run, per kernel variant: the plain reference loops next to the
// four-samples-per-step paths the oscillator uses. Items are samples of one voice.
template <bool Fast, bool Synced>
static void BM_VoiceKernel(benchmark::State& state)
{
    using Kernel = VoiceKernel<12>;
    KernelInput in;
    uint32_t phase = toFixedPhase(0.3f);
    uint32_t syncPhase = toFixedPhase(0.1f);
    const uint32_t increment = toFixedPhase(in.increment);
    const uint32_t syncIncrement = toFixedPhase(in.syncIncrement);
    for (auto _ : state)
    {
        if constexpr (Synced)
        {
            if constexpr (Fast)
                Kernel::addSynced(in.octave, phase, increment, syncPhase, syncIncrement, 1.5f, 0.1f,
                                  0.2f, in.out0.data(), in.out1.data(), kRun);
            else
                Kernel::addSyncedPlain(in.octave, phase, increment, syncPhase, syncIncrement, 1.5f,
                                       0.1f, 0.2f, in.out0.data(), in.out1.data(), kRun);
        }
        else
        {
            if constexpr (Fast)
                phase = Kernel::add(in.octave, phase, increment, 0.1f, 0.2f, in.out0.data(),
                                    in.out1.data(), kRun);
            else
                phase = Kernel::addPlain(in.octave, phase, increment, 0.1f, 0.2f, in.out0.data(),
                                         in.out1.data(), kRun);
        }
        benchmark::DoNotOptimize(in.out0.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRun);
}
BENCHMARK(BM_VoiceKernel<false, false>)->Name("BM_VoiceKernel_Plain");
BENCHMARK(BM_VoiceKernel<true, false>)->Name("BM_VoiceKernel_Fast");
BENCHMARK(BM_VoiceKernel<false, true>)->Name("BM_VoiceKernel_SyncedPlain");
BENCHMARK(BM_VoiceKernel<true, true>)->Name("BM_VoiceKernel_SyncedFast");
