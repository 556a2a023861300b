#pragma once

// Shared input for the filter benchmarks: a stereo block of a few sines at the voice rate.
// Kernels run in place on a work copy that is reloaded every iteration: filtering the same
// buffer over and over would ring a resonant filter up to infinity and time NaN arithmetic.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace Vantle::Bench
{

struct StereoBlock
{
    std::vector<float> inputLeft;
    std::vector<float> inputRight;
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBlock(int64_t frames)
        : inputLeft(static_cast<std::size_t>(frames))
        , inputRight(static_cast<std::size_t>(frames))
    {
        for (std::size_t i = 0; i < inputLeft.size(); ++i)
        {
            const double t = static_cast<double>(i) / 88200.0;
            inputLeft[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 220.0 * t) +
                                              0.25 * std::sin(2.0 * std::numbers::pi * 3300.0 * t));
            inputRight[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 330.0 * t));
        }
        left = inputLeft;
        right = inputRight;
        channels[0] = left.data();
        channels[1] = right.data();
    }

    void reload()
    {
        std::copy(inputLeft.begin(), inputLeft.end(), left.begin());
        std::copy(inputRight.begin(), inputRight.end(), right.begin());
    }

    float* channels[2] = {};
};

// Stereo frames per second through a configured kernel, in place on a reloaded block.
template <typename Filter>
void timeInPlace(benchmark::State& state, Filter& filter)
{
    const int64_t frames = state.range(0);
    StereoBlock block(frames);
    for (auto _ : state)
    {
        block.reload();
        filter.processBlock(block.channels, static_cast<int32_t>(frames));
        benchmark::DoNotOptimize(block.left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

} // namespace Vantle::Bench
