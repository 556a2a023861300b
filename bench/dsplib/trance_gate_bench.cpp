/*
 * Times the dsplib trance gate the way the module drives it. One gate is created and configured
 * once with tempo, speed, shuffle, stereo and a two-row pattern. Each iteration then processes one
 * host block in chunks of at most 32 frames, setting project time before each chunk and making one
 * library call per frame.
 */
#include "dsplib/dsplib.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// One host block at 48 kHz, 120 BPM, cut into the module's calls of at most 32
// frames: project time set per call, then one library call per frame.
void BM_TranceGate_process(benchmark::State& state)
{
    const auto frames = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<TranceGateState, decltype(&trance_gate_destroy)> gate(trance_gate_create(),
                                                                          &trance_gate_destroy);
    trance_gate_set_sample_rate(gate.get(), 48000.f);
    trance_gate_set_tempo(gate.get(), 120.f);
    trance_gate_set_speed(gate.get(), 0.0625f);
    trance_gate_set_shuffle(gate.get(), 0.4f);
    trance_gate_set_stereo(gate.get(), true);
    trance_gate_set_width(gate.get(), 0.7f);
    trance_gate_set_mix(gate.get(), 0.8f);
    trance_gate_set_contour(gate.get(), 0.005f);
    // This fills 32 steps in two rows: row 0 is on wherever s is not a multiple of 3, and row 1 is
    // on for odd steps.
    for (std::uint64_t s = 0; s < 32; ++s)
    {
        trance_gate_set_step(gate.get(), 0, s, s % 3 ? 1.f : 0.f);
        trance_gate_set_step(gate.get(), 1, s, s % 2 ? 1.f : 0.f);
    }
    trance_gate_restart(gate.get(), 0.f, 0.25f);

    std::vector<AudioFrame> block(frames);
    for (std::size_t i = 0; i < frames; ++i)
        block[i] = AudioFrame{{std::sin(0.05f * static_cast<float>(i)),
                               std::cos(0.05f * static_cast<float>(i)), 0.f, 0.f}};
    std::vector<AudioFrame> out(frames);
    // At 120 BPM that is two quarter notes a second, so each frame advances 2 / 48000, about
    // 0.0000417 quarter notes.
    const double ppqPerFrame = 120.0 / 60.0 / 48000.0;
    // Project time starts at 48 quarter notes and is never reset, so each iteration lands further
    // along the pattern.
    double ppq = 48.0;
    for (auto _ : state)
    {
        for (std::size_t start = 0; start < frames; start += 32)
        {
            trance_gate_set_project_time(gate.get(), ppq);
            // The last chunk would be shorter if frames were not a multiple of 32; with 32, 256
            // and 1024 every chunk is full.
            const std::size_t end = std::min(frames, start + 32);
            for (std::size_t i = start; i < end; ++i)
                trance_gate_process(gate.get(), &block[i], &out[i]);
            ppq += static_cast<double>(end - start) * ppqPerFrame;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames));
}
BENCHMARK(BM_TranceGate_process)->Arg(32)->Arg(256)->Arg(1024);

} // namespace
