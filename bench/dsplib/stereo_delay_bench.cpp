/*
 * Times the dsplib stereo delay, one library call per frame over a block. makeDelay creates and
 * configures one delay, owned by a unique_ptr with the library's destroy function as its deleter,
 * and makeBlock builds a two-sine input. runBlocks pushes the cutoffs each block, then processes
 * every frame into a separate output buffer. The gliding variant also swaps the left and right
 * target times each block.
 */
#include "dsplib/dsplib.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using DelayPtr = std::unique_ptr<StereoDelayState, decltype(&stereo_delay_destroy)>;

// The module's setup at 48 kHz: a 145822-sample ring, cutoffs and times pushed
// once per block, one library call per frame.
DelayPtr makeDelay()
{
    DelayPtr delay(stereo_delay_create(), &stereo_delay_destroy);
    // The ring size is in samples; 145822 at 48 kHz is just over three seconds.
    stereo_delay_resize(delay.get(), 145822);
    stereo_delay_set_sample_rate(delay.get(), 48000.f);
    stereo_delay_set_lo_cut(delay.get(), 80.f);
    stereo_delay_set_hi_cut(delay.get(), 12000.f);
    stereo_delay_set_feedback(delay.get(), 0.6f);
    stereo_delay_set_time_left(delay.get(), 0.12f);
    stereo_delay_set_time_right(delay.get(), 0.16f);
    stereo_delay_reset_heads(delay.get());
    return delay;
}

std::vector<AudioFrame> makeBlock(std::size_t frames)
{
    std::vector<AudioFrame> block(frames);
    // Only the first two of the four lanes carry signal; the other two stay zero.
    for (std::size_t i = 0; i < frames; ++i)
        block[i] = AudioFrame{{std::sin(0.03f * static_cast<float>(i)),
                               std::sin(0.04f * static_cast<float>(i)), 0.f, 0.f}};
    return block;
}

void runBlocks(benchmark::State& state, bool gliding)
{
    const auto frames = static_cast<std::size_t>(state.range(0));
    // delay is a const pointer, but the calls still change the state it owns.
    const DelayPtr delay = makeDelay();
    const std::vector<AudioFrame> block = makeBlock(frames);
    std::vector<AudioFrame> out(frames);
    bool longer = false;
    for (auto _ : state)
    {
        // The cutoffs are pushed every block, as the module does, so their cost is timed even
        // though the values never change.
        stereo_delay_set_hi_cut(delay.get(), 12000.f);
        stereo_delay_set_lo_cut(delay.get(), 80.f);
        if (gliding)
        {
            // Alternate targets so the heads never settle.
            longer = !longer;
            // The two channels swap between 0.3 and 0.1 each iteration and always take opposite
            // values.
            stereo_delay_set_time_left(delay.get(), longer ? 0.3f : 0.1f);
            stereo_delay_set_time_right(delay.get(), longer ? 0.1f : 0.3f);
        }
        // The input is only read and the output goes to a separate buffer, so every iteration
        // feeds the delay the same block.
        for (std::size_t i = 0; i < frames; ++i)
            stereo_delay_process(delay.get(), &block[i], &out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames));
}

void BM_StereoDelay_process(benchmark::State& state)
{
    runBlocks(state, false);
}
BENCHMARK(BM_StereoDelay_process)->Arg(32)->Arg(256)->Arg(1024);

void BM_StereoDelay_gliding(benchmark::State& state)
{
    runBlocks(state, true);
}
BENCHMARK(BM_StereoDelay_gliding)->Arg(256);

} // namespace
