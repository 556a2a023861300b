#pragma once

// What a listener would check in a render, measured: level (peak and RMS in dBFS), samples at
// or over full scale, samples that are not finite numbers, the largest step between samples,
// and click suspects: short bursts of high-frequency energy (second difference) far above
// both the stretch before and the stretch after them, which a note onset (loud after) or an
// ending (loud before) is not.

#include <cstdint>
#include <span>
#include <vector>

namespace Vantle::Tools
{

struct SignalReport
{
    double peakDb = -999.0;
    double rmsDb = -999.0;
    int64_t overFullScale = 0; // |x| >= 1
    int64_t nonFinite = 0;
    double largestStep = 0.0;         // max |x[n] - x[n-1]|
    std::vector<double> clickSeconds; // start times of click suspects
};

// One channel at rate.
SignalReport analyseSignal(std::span<const float> x, double rate);

} // namespace Vantle::Tools
