#pragma once

// Steady-state frequency response of a per-sample step, measured with sines (or a constant
// for DC), for the kernel tests.

#include "dsp/filter/lanes.h"
#include "tests/support/signal_probes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace Vantle::Test
{

// Gain in dB of step (float -> float) at frequencyHz; 0 Hz drives a constant 1 instead.
// Settles for at least 20 periods, then measures over at least 64.
template <class Step>
double stepGainDb(Step&& step, double frequencyHz, double sampleRate)
{
    if (frequencyHz <= 0.0)
    {
        float y = 0.f;
        for (int i = 0; i < (1 << 17); ++i)
            y = step(1.f);
        return toDb(std::fabs(static_cast<double>(y)));
    }
    const auto settle = static_cast<std::size_t>(std::max(8192.0, 20.0 * sampleRate / frequencyHz));
    const auto measure =
        static_cast<std::size_t>(std::max(16384.0, 64.0 * sampleRate / frequencyHz));
    const std::vector<float> in = makeSine(frequencyHz, sampleRate, settle + measure);
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = step(in[i]);
    const std::span<const float> inTail(in.data() + settle, measure);
    const std::span<const float> outTail(out.data() + settle, measure);
    return gainDb(inTail, outTail, frequencyHz, sampleRate);
}

// A mono step that feeds x to lanes 0 and 1 of a lane kernel and reads one lane back.
template <class Kernel>
auto laneStep(Kernel& kernel, int lane = 0)
{
    return [&kernel, lane](float x)
    {
        Tolvek::Dsp::Filter::Lanes in;
        in[0] = x;
        in[1] = x;
        return kernel.process(in)[lane];
    };
}

// Gain at frequencyHz of a kernel configured like prototype, starting from a fresh copy.
template <class Kernel>
double laneGainDb(const Kernel& prototype, double frequencyHz, double sampleRate, int lane = 0)
{
    Kernel kernel = prototype;
    kernel.reset();
    return stepGainDb(laneStep(kernel, lane), frequencyHz, sampleRate);
}

} // namespace Vantle::Test
