// The voice master over a 256-frame host block at 48 kHz (eight runs of 32 frames, the voices
// at 96 kHz): N sustained voices of the real voice tree (matrix, envelopes, LFOs, mixer, filter
// bypassed, amplifier, fifteen fixed routes, eight idle user slots) with a sine probe in the
// oscillator's place, their sum and the two half-band decimators. 0 voices is the idle master.
// Items are host samples; "host_sample" reads as time per host sample.

#include "tests/support/engine/voice_master_rig.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using Vantle::Test::VoiceMasterRig;

static void BM_VoiceMaster_Voices(benchmark::State& state)
{
    constexpr int32_t kBlock = 256;
    VoiceMasterRig rig;
    for (int64_t i = 0; i < state.range(0); ++i)
        rig.noteOn(static_cast<int16_t>(40 + 3 * i));
    rig.render(0.05);

    for (auto _ : state)
    {
        for (int32_t run = 0; run < kBlock / VoiceMasterRig::kHostRun; ++run)
            rig.run();
        benchmark::DoNotOptimize(rig.left());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["host_sample"] = benchmark::Counter(
        kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VoiceMaster_Voices)->Arg(0)->Arg(1)->Arg(16);
