#pragma once

// Shared input for the filter benchmarks: a stereo block of a few sines at the voice rate.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace Vantle::Bench
{

struct StereoBlock
{
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBlock(int64_t frames)
        : left(static_cast<std::size_t>(frames))
        , right(static_cast<std::size_t>(frames))
    {
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            const double t = static_cast<double>(i) / 88200.0;
            left[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 220.0 * t) +
                                         0.25 * std::sin(2.0 * std::numbers::pi * 3300.0 * t));
            right[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 330.0 * t));
        }
    }

    float* channels[2] = {left.data(), right.data()};
};

} // namespace Vantle::Bench
