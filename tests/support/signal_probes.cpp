/*
 * Builds test sines and measures signals in double precision: levels (rms, peak, dB), the
 * amplitude of one tone as a single Hann-windowed DFT bin, and pitch from zero crossings or a
 * spectral peak search. peakFrequency and gainDb both rest on toneAmplitude, so each frequency the
 * peak search probes costs a full pass over the span.
 */
#include "tests/support/signal_probes.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace Vantle::Test
{

std::vector<float> makeSine(double frequencyHz, double sampleRate, std::size_t numSamples,
                            double amplitude)
{
    std::vector<float> out(numSamples);
    // Radians per sample; 1000 Hz at 48000 Hz gives about 0.1309.
    const double w = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    for (std::size_t i = 0; i < numSamples; ++i)
        out[i] = static_cast<float>(amplitude * std::sin(w * static_cast<double>(i)));
    return out;
}

double rms(std::span<const float> x)
{
    // An empty span reads 0 instead of dividing by zero.
    if (x.empty()) return 0.0;
    double sum = 0.0;
    for (float v : x)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(x.size()));
}

double toDb(double linear)
{
    // The 1e-30 floor keeps the logarithm finite for zero or negative input: silence reads -600
    // dB, not minus infinity.
    return 20.0 * std::log10(std::max(linear, 1e-30));
}

double rmsDb(std::span<const float> x)
{
    return toDb(rms(x));
}

double peak(std::span<const float> x)
{
    // An empty span gives a peak of 0.
    double p = 0.0;
    for (float v : x)
        p = std::max(p, std::fabs(static_cast<double>(v)));
    return p;
}

double toneAmplitude(std::span<const float> x, double frequencyHz, double sampleRate)
{
    const std::size_t n = x.size();
    // The window divides by n - 1, so fewer than two samples read 0.
    if (n < 2) return 0.0;
    const double w = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    std::complex<double> acc{0.0, 0.0};
    double windowSum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                 static_cast<double>(n - 1));
        windowSum += hann;
        // Correlates the windowed signal with a complex exponential at w, one DFT bin at any
        // frequency, not only at bin centres.
        acc += hann * static_cast<double>(x[i]) * std::polar(1.0, -w * static_cast<double>(i));
    }
    // Dividing by the window sum undoes the window's gain, and the 2 adds back the mirrored
    // negative-frequency half, so a sine of amplitude A reads about A.
    return 2.0 * std::abs(acc) / windowSum;
}

double estimateHzZeroCrossings(std::span<const float> x, double sampleRate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.f && x[i] >= 0.f)
        {
            // Linear interpolation between the two samples: -0.25 then 0.75 gives frac 0.25, a
            // quarter sample after i - 1.
            const double frac = x[i - 1] / static_cast<double>(x[i - 1] - x[i]);
            const double t = static_cast<double>(i - 1) + frac;
            // The first crossing only marks the start; each later one closes a whole period
            // between first and last.
            if (first < 0.0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }
    // Fewer than two rising crossings give 0.
    if (crossings == 0) return 0.0;
    // Ten periods spanning 480 samples at 48000 Hz give 1000 Hz.
    return sampleRate * crossings / (last - first);
}

double peakFrequency(std::span<const float> x, double sampleRate, double loHz, double hiHz)
{
    // Coarse scan at a quarter of the DFT bin spacing, then golden-section refine.
    const double bin = sampleRate / static_cast<double>(std::max<std::size_t>(x.size(), 1));
    // 4096 samples at 48000 Hz give bins of 11.72 Hz and a step of 2.93 Hz.
    const double step = bin * 0.25;
    double best = loHz;
    double bestMag = -1.0;
    for (double f = loHz; f <= hiHz; f += step)
    {
        const double m = toneAmplitude(x, f, sampleRate);
        if (m > bestMag)
        {
            bestMag = m;
            best = f;
        }
    }
    // Brackets the coarse best by one step on each side, clipped to the asked range.
    double a = std::max(loHz, best - step);
    double b = std::min(hiHz, best + step);
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - g * (b - a);
    double d = a + g * (b - a);
    for (int i = 0; i < 40; ++i)
    {
        // Keeps the side with the larger magnitude; 40 passes shrink the bracket to about 4e-9 of
        // its width, both points measured afresh each pass.
        if (toneAmplitude(x, c, sampleRate) > toneAmplitude(x, d, sampleRate))
            b = d;
        else
            a = c;
        c = b - g * (b - a);
        d = a + g * (b - a);
    }
    return 0.5 * (a + b);
}

double gainDb(std::span<const float> in, std::span<const float> out, double frequencyHz,
              double sampleRate)
{
    // Both levels go through toDb, so a silent input or output lands on the -600 dB floor.
    return toDb(toneAmplitude(out, frequencyHz, sampleRate)) -
           toDb(toneAmplitude(in, frequencyHz, sampleRate));
}

double centsBetween(double measuredHz, double expectedHz)
{
    // 880 Hz against 440 Hz gives 1200 cents; a semitone up gives 100.
    return 1200.0 * std::log2(measuredHz / expectedHz);
}

} // namespace Vantle::Test
