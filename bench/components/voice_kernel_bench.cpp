/*
 * Times the multi-oscillator voice kernel on its own, without a processor. KernelInput builds the
 * wavetables and picks one sawtooth octave and a phase increment. One templated benchmark then
 * calls the plain, fast or wide add routine, free-running or synced, over a 64-sample run per
 * iteration. Start phases and increments are converted to fixed point once before timing, and six
 * registrations give each variant and sync combination its own name.
 */
#include "components/generator/multi_osc/fixed_phase.h"
#include "components/generator/multi_osc/voice_kernel.h"
#include "dsp/cpu_features.h"
#include "dsp/generator/wavetable/table_set.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

using namespace Tolvek::Components::Generator::MultiOsc;
using Tolvek::Dsp::Generator::Wavetable::ShapeIndex;
using Tolvek::Dsp::Generator::Wavetable::TableSet;

namespace
{

// This is the same run length as the module rig's 64-sample run, and it sizes both output arrays.
constexpr int32_t kRun = 64;

struct KernelInput
{
    // The tables are built for 48 kHz while the increment is per sample at the 96 kHz voice rate:
    // 440 / 96000 is about 0.00458 of a cycle per sample.
    KernelInput()
        : tables(TableSet::build(48000.f))
    {
        const auto& saw = tables->shape(ShapeIndex::Sawdown);
        increment = 440.f / 96000.f;
        // octave points into tables, so it stays valid only while tables lives; both sit in the
        // same struct.
        octave = saw.octave(saw.octaveIndex(increment));
        // The sync increment is two thirds of the main one, about 0.00306 of a cycle per sample.
        syncIncrement = increment / 1.5f;
    }
    std::shared_ptr<const TableSet> tables;
    const float* octave = nullptr;
    float increment = 0.f;
    float syncIncrement = 0.f;
    // Both arrays are aligned to 32 bytes, the width of eight floats.
    alignas(32) std::array<float, kRun> out0{};
    alignas(32) std::array<float, kRun> out1{};
};

} // namespace

// One voice, one 64-sample run, per kernel variant: the plain reference loops next to the
// four-samples-per-step paths the oscillator uses and, where the processor has AVX2, the
// eight-samples-per-step ones. Items are samples of one voice.
enum class Variant
{
    kPlain,
    kFast,
    kWide,
};

template <Variant V, bool Synced>
static void BM_VoiceKernel(benchmark::State& state)
{
    using Kernel = VoiceKernel<12>;
#if VANTLE_MULTI_OSC_AVX2
    // The wide kernels are compiled in but still need AVX2 at run time; without it the benchmark
    // is skipped rather than run.
    if (V == Variant::kWide && !Tolvek::Dsp::hasAvx2())
    {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
#else
    // Without the AVX2 build flag the wide kernels do not exist, so both wide registrations always
    // skip.
    if (V == Variant::kWide)
    {
        state.SkipWithError("no eight-sample kernels on this target");
        return;
    }
#endif
    KernelInput in;
    // The start phases of 0.3 and 0.1 of a cycle, and both increments, are converted to fixed
    // point outside the timed loop.
    uint32_t phase = toFixedPhase(0.3f);
    uint32_t syncPhase = toFixedPhase(0.1f);
    const uint32_t increment = toFixedPhase(in.increment);
    const uint32_t syncIncrement = toFixedPhase(in.syncIncrement);
    for (auto _ : state)
    {
        // The branches are chosen at compile time, so each instantiation times only its own kernel
        // call.
        if constexpr (Synced)
        {
            if constexpr (V == Variant::kPlain)
                Kernel::addSyncedPlain(in.octave, phase, increment, syncPhase, syncIncrement, 1.5f,
                                       0.1f, 0.2f, in.out0.data(), in.out1.data(), kRun);
            else if constexpr (V == Variant::kFast)
                Kernel::addSynced(in.octave, phase, increment, syncPhase, syncIncrement, 1.5f, 0.1f,
                                  0.2f, in.out0.data(), in.out1.data(), kRun);
#if VANTLE_MULTI_OSC_AVX2
            else
                Kernel::addSyncedWide(in.octave, phase, increment, syncPhase, syncIncrement, 1.5f,
                                      0.1f, 0.2f, in.out0.data(), in.out1.data(), kRun);
#endif
        }
        else
        {
            // The returned phase is stored, so the next iteration continues from where this run
            // ended instead of restarting at 0.3.
            if constexpr (V == Variant::kPlain)
                phase = Kernel::addPlain(in.octave, phase, increment, 0.1f, 0.2f, in.out0.data(),
                                         in.out1.data(), kRun);
            else if constexpr (V == Variant::kFast)
                phase = Kernel::add(in.octave, phase, increment, 0.1f, 0.2f, in.out0.data(),
                                    in.out1.data(), kRun);
#if VANTLE_MULTI_OSC_AVX2
            else
                phase = Kernel::addWide(in.octave, phase, increment, 0.1f, 0.2f, in.out0.data(),
                                        in.out1.data(), kRun);
#endif
        }
        // Keeping the output live and flushing memory stops the compiler from dropping the
        // kernel's writes.
        benchmark::DoNotOptimize(in.out0.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRun);
}
// Name gives each template instantiation a plain registered name in place of its template
// spelling.
BENCHMARK(BM_VoiceKernel<Variant::kPlain, false>)->Name("BM_VoiceKernel_Plain");
BENCHMARK(BM_VoiceKernel<Variant::kFast, false>)->Name("BM_VoiceKernel_Fast");
BENCHMARK(BM_VoiceKernel<Variant::kWide, false>)->Name("BM_VoiceKernel_Wide");
BENCHMARK(BM_VoiceKernel<Variant::kPlain, true>)->Name("BM_VoiceKernel_SyncedPlain");
BENCHMARK(BM_VoiceKernel<Variant::kFast, true>)->Name("BM_VoiceKernel_SyncedFast");
BENCHMARK(BM_VoiceKernel<Variant::kWide, true>)->Name("BM_VoiceKernel_SyncedWide");
