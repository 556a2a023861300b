#include "tools/engine/signal_report.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Vantle::Tools
{

namespace
{

// Windows of 1/1500 s (32 samples at 48 kHz), compared with 48 windows (32 ms) on each side.
constexpr double kWindowsPerSecond = 1500.0;
constexpr std::size_t kNeighbours = 48;
// A click stands this far above both neighbourhoods (energy ratio, 20 dB) ...
constexpr double kClickRatio = 100.0;
// ... and is loud enough to matter: a second difference of -60 dBFS RMS over the window.
constexpr double kClickFloor = 1e-3;

double toDb(double linear)
{
    return linear > 0.0 ? 20.0 * std::log10(linear) : -999.0;
}

double largest(std::span<const double> values)
{
    double m = 0.0;
    for (double v : values)
        m = std::max(m, v);
    return m;
}

} // namespace

SignalReport analyseSignal(std::span<const float> x, double rate)
{
    SignalReport report;
    double peak = 0.0;
    double sumSquares = 0.0;
    int64_t finite = 0;
    float previous = 0.f;
    for (float v : x)
    {
        if (!std::isfinite(v))
        {
            ++report.nonFinite;
            continue;
        }
        const double a = std::fabs(v);
        peak = std::max(peak, a);
        sumSquares += a * a;
        ++finite;
        if (a >= 1.0) ++report.overFullScale;
        report.largestStep = std::max(report.largestStep, std::fabs(double(v) - previous));
        previous = v;
    }
    report.peakDb = toDb(peak);
    report.rmsDb = finite > 0 ? toDb(std::sqrt(sumSquares / static_cast<double>(finite))) : -999.0;

    // Mean energy of the second difference per window.
    const auto window =
        std::max<std::size_t>(8, static_cast<std::size_t>(rate / kWindowsPerSecond));
    std::vector<double> energy;
    for (std::size_t start = 2; start + window <= x.size(); start += window)
    {
        double e = 0.0;
        for (std::size_t n = start; n < start + window; ++n)
        {
            const double d2 = double(x[n]) - 2.0 * x[n - 1] + x[n - 2];
            e += std::isfinite(d2) ? d2 * d2 : 0.0;
        }
        energy.push_back(e / static_cast<double>(window));
    }
    // The loudest window of each neighbourhood, not a typical one: a sawtooth's band-limited
    // reset is as sharp as a small click and comes once a period, so only a step sharper than
    // every edge around it counts.
    const std::span<const double> all(energy);
    for (std::size_t w = kNeighbours; w + kNeighbours < energy.size(); ++w)
    {
        if (energy[w] < kClickFloor * kClickFloor) continue;
        const double before = largest(all.subspan(w - kNeighbours, kNeighbours));
        const double after = largest(all.subspan(w + 1, kNeighbours));
        if (energy[w] > kClickRatio * std::max(before, after))
            report.clickSeconds.push_back(static_cast<double>(2 + w * window) / rate);
    }
    return report;
}

} // namespace Vantle::Tools
