#pragma once

// Measurements shared by the signal tests: levels, tones and pitch.
// Everything works in double precision so the probe adds no error of its own.

#include <cstddef>
#include <span>
#include <vector>

namespace Vantle::Test
{

// Unit-amplitude sine of frequencyHz, numSamples long, starting at phase 0.
std::vector<float> makeSine(double frequencyHz, double sampleRate, std::size_t numSamples,
                            double amplitude = 1.0);

double rms(std::span<const float> x);
double rmsDb(std::span<const float> x);
double peak(std::span<const float> x);
double toDb(double linear);

// Amplitude of the component at frequencyHz (a single-bin DFT over the whole
// span, Hann-windowed). Use spans that hold many periods.
double toneAmplitude(std::span<const float> x, double frequencyHz, double sampleRate);

// Fundamental estimated from rising zero crossings, interpolated between
// samples; expects a signal whose fundamental dominates.
double estimateHzZeroCrossings(std::span<const float> x, double sampleRate);

// Frequency of the strongest spectral peak between loHz and hiHz, refined by a
// golden-section search on the windowed DFT magnitude.
double peakFrequency(std::span<const float> x, double sampleRate, double loHz, double hiHz);

// Gain in dB of a system measured with a sine: output tone level over input tone
// level, both at frequencyHz.
double gainDb(std::span<const float> in, std::span<const float> out, double frequencyHz,
              double sampleRate);

double centsBetween(double measuredHz, double expectedHz);

} // namespace Vantle::Test
