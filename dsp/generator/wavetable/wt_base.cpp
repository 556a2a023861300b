/*
 * Builds a shape's band-limited octave stack: per octave it sums the shape's harmonics up to half
 * the host rate into a spectrum, turns two octaves into tables per inverse FFT and copies the
 * wrap-around entry. The stack and its size are stored only after every allocation has succeeded,
 * so a std::bad_alloc leaves the previous stack in place.
 */
#include "dsp/generator/wavetable/wt_base.h"

#include "dsp/generator/wavetable/sine_series_synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Tolvek::Dsp::Generator::Wavetable
{

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "table storage must be 16-byte aligned");

// For fs = 48000 the factor is about 6982, so a 440 Hz voice at 96 kHz (increment 0.00458) gives
// 32, octave 5, whose fundamental is 440 Hz.
WtBase::WtBase(float fs) noexcept
    : sampleRateHz(fs)
    , twiceRateHz(2.f * fs)
    , lowestIncrement(0.5f / fs)
    , octaveRatio(2.f * fs * 0.07272727f)
{
}

int32_t WtBase::tableSizeFor(float fs, int32_t current) noexcept
{
    if (fs >= 44100.f && fs <= 48000.f) return 4096;
    if (fs >= 88200.f && fs <= 96000.f) return 8192;
    return current;
}

double WtBase::amplitude(uint32_t /*harmonic*/) const noexcept
{
    return 0.0;
}

float WtBase::partial(float angle, uint16_t harmonic) const noexcept
{
    return static_cast<float>(amplitude(harmonic)) * std::sin(angle);
}

void WtBase::build(float fs)
{
    if (!isValidSampleRate(fs)) return;
    // Passing tableSize as the fallback keeps the current length at rates outside both ranges.
    SineSeriesSynthesizer synthesizer(tableSizeFor(fs, tableSize));
    build(fs, synthesizer);
}

void WtBase::build(float fs, SineSeriesSynthesizer& synthesizer)
{
    if (!isValidSampleRate(fs)) return;
    const int32_t n = tableSizeFor(fs, tableSize);
    if (synthesizer.size() != n)
    {
        // A synthesizer of the wrong size is replaced by a local one; the recursive call then
        // matches and does the work.
        SineSeriesSynthesizer own(n);
        build(fs, own);
        return;
    }
    // floor(log2(fs / 13.75)): 11 octaves at 48 kHz, since 48000 / 13.75 is about 3491.
    const auto octaves = static_cast<int32_t>(std::log(fs / kLowestFundamentalHz) / std::log(2.f));
    const auto stride = static_cast<std::size_t>(n) + 1;

    std::vector<float> table(stride * static_cast<std::size_t>(octaves), 0.f);
    std::vector<double> spectra(2 * static_cast<std::size_t>(n), 0.0);
    std::vector<float> scratch(static_cast<std::size_t>(n), 0.f);

    const std::span<double> spectrumA(spectra.data(), static_cast<std::size_t>(n));
    const std::span<double> spectrumB(spectra.data() + n, static_cast<std::size_t>(n));
    auto fillSpectrum = [&](std::span<double> spectrum, int32_t octave)
    {
        std::fill(spectrum.begin(), spectrum.end(), 0.0);
        if (octave >= octaves) return;
        float f0 = kLowestFundamentalHz;
        for (int32_t i = 0; i < octave; ++i)
            f0 *= 2.f;
        // Partials up to half the host rate: 1745 for octave 0 at 48 kHz; the modulo folds any
        // harmonic at or past n into its alias bin.
        const auto harmonics = static_cast<uint32_t>(0.5f * fs / f0);
        for (uint32_t k = 1; k <= harmonics; ++k)
            spectrum[k % static_cast<uint32_t>(n)] += amplitude(k);
    };
    auto octaveSpan = [&](int32_t octave)
    {
        return std::span<float>(table.data() + static_cast<std::size_t>(octave) * stride,
                                static_cast<std::size_t>(n));
    };

    // With an odd octave count the last pass pairs the top octave with an empty spectrum and sends
    // that half to scratch.
    for (int32_t octave = 0; octave < octaves; octave += 2)
    {
        fillSpectrum(spectrumA, octave);
        fillSpectrum(spectrumB, octave + 1);
        const bool pair = octave + 1 < octaves;
        synthesizer.synthesize(spectrumA, spectrumB, octaveSpan(octave),
                               pair ? octaveSpan(octave + 1) : std::span<float>(scratch));
    }
    // Entry N is the phase-1 point, the same as entry 0 (zero: every partial is a sine).
    for (int32_t octave = 0; octave < octaves; ++octave)
        table[static_cast<std::size_t>(octave) * stride + static_cast<std::size_t>(n)] =
            table[static_cast<std::size_t>(octave) * stride];

    samples = std::move(table);
    tableSize = n;
    tableSizeF = static_cast<float>(n);
    octaveTotal = octaves;
}

} // namespace Tolvek::Dsp::Generator::Wavetable
