#pragma once

// Shared input for the filter benchmarks: a stereo block of a few sines at the voice rate.
// Kernels run in place on a work copy that is reloaded every iteration: filtering the same
// buffer over and over would ring a resonant filter up to infinity and time NaN arithmetic.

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

} // namespace Vantle::Bench
