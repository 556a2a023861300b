/*
 * Tests the noise processor in a module rig at 96 kHz. The colour parameter and colour pin tilt
 * the spectrum, and the output equals the shared seed's stream passed through a colour bank and
 * scaled by volume and level pin. Silent states neither write output nor consume the stream, the
 * smoothed colour follows the pin after note-on, and runs allocate nothing. The seed is the
 * process-wide NoiseSeed, so the stream tests read it just before rendering and follow each value
 * themselves.
 */
#include "components/generator/noise/processor.h"

#include "components/generator/noise/noise_seed.h"
#include "components/modulation/pin_lists.h"
#include "dsp/noise_color_bank.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine/module_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

using namespace Tolvek;
using NoiseProcessor = Components::Generator::Noise::Processor;
using Components::Generator::Noise::NoiseSeed;
namespace Param = Components::Generator::Noise::Param;
namespace Pin = Components::Modulation::NoisePin;
using Vantle::Test::PinDouble;
using Vantle::Test::StereoSignal;

namespace
{

constexpr float kVoiceRate = 96000.f;

// Fixes the rig to the noise parameter table, the noise component id and kVoiceRate, so the band
// maths can rely on 96 kHz.
struct NoiseRig : Vantle::Test::ModuleRig<NoiseProcessor>
{
    NoiseRig()
        : ModuleRig(Parameter::NoiseParameters(), Parameter::ComponentId::kNoise, kVoiceRate)
    {
    }
};

// Noise power in a half-octave band around hz, relative to the power per sample: Welch
// average of Hann-windowed Goertzel bins, normalised by the window's energy, so white noise
// of variance s^2 reads 10 log10(s^2) in every band.
double bandLevelDb(std::span<const float> x, double hz)
{
    constexpr std::size_t kSegment = 8192;
    std::vector<double> window(kSegment);
    double energy = 0.0;
    for (std::size_t n = 0; n < kSegment; ++n)
    {
        window[n] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) /
                                         static_cast<double>(kSegment));
        energy += window[n] * window[n];
    }
    // At 96 kHz and 8192 points each bin is about 11.72 Hz, so the 1000 Hz band runs from bin 72
    // to bin 101.
    const double bin = kVoiceRate / static_cast<double>(kSegment);
    // The edges lie a quarter octave either side of hz (factor 2^(1/4)), half an octave in all.
    const auto first = static_cast<std::size_t>(std::ceil(hz / std::sqrt(std::sqrt(2.0)) / bin));
    const auto last = static_cast<std::size_t>(std::floor(hz * std::sqrt(std::sqrt(2.0)) / bin));
    // Wide bands are thinned to about 16 bins. At 8000 Hz bins 575 to 811 give a step of 14, while
    // at 125 Hz all four bins 9 to 12 are used.
    const std::size_t step = std::max<std::size_t>(1, (last - first + 1) / 16);
    double sum = 0.0;
    int count = 0;
    // Segments overlap by half; the two seconds rendered yield 45 full segments.
    for (std::size_t start = 0; start + kSegment <= x.size(); start += kSegment / 2)
    {
        for (std::size_t k = first; k <= last; k += step)
        {
            // This is the Goertzel recurrence for bin k. The closing term s1² + s2² − coeff·s1·s2
            // is the squared magnitude of that windowed DFT bin.
            const double coeff =
                2.0 * std::cos(2.0 * std::numbers::pi * static_cast<double>(k) / kSegment);
            double s1 = 0.0;
            double s2 = 0.0;
            for (std::size_t n = 0; n < kSegment; ++n)
            {
                const double s = x[start + n] * window[n] + coeff * s1 - s2;
                s2 = s1;
                s1 = s;
            }
            sum += s1 * s1 + s2 * s2 - coeff * s1 * s2;
            ++count;
        }
    }
    // Dividing by the window energy undoes the Hann window's gain, so uniform white noise of
    // variance 1/3 reads about -4.77 dB.
    return 10.0 * std::log10(sum / count / energy);
}

} // namespace

TEST(NoiseProcessor, ColourTiltsTheSpectrumByTenDbPerDecadePerTenColourUnits)
{
    struct Case
    {
        const char* name;
        float colorPlain;
        std::optional<float> colourPin;
        double slopeDbPerDecade; // the bank tilts each band by -colour dB per decade
    };
    const Case cases[] = {
        {"white", 0.f, std::nullopt, 0.0},
        {"pink", 100.f, std::nullopt, -10.0},
        {"blue", -100.f, std::nullopt, 10.0},
        {"pink_through_colour_pin", 0.f, 1.f, -10.0},
    };
    constexpr std::array<double, 7> kBandsHz{125, 250, 500, 1000, 2000, 4000, 8000};
    // White noise uniform in [-1, 1) has variance 1/3.
    const double whiteDb = 10.0 * std::log10(1.0 / 3.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NoiseRig rig;
        rig.setPlain(Param::kColor, c.colorPlain);
        // The pin only matters when connected; cases without a pin leave it out entirely.
        PinDouble colour(c.colourPin.value_or(0.f));
        if (c.colourPin) rig.connectTarget(Pin::kColor, &colour);
        rig.noteOn(60);
        rig.render(48000); // the colour settles; the bands ring in
        const StereoSignal out = rig.render(2 * 96000);

        std::array<double, kBandsHz.size()> levels{};
        double meanX = 0.0;
        double meanY = 0.0;
        for (std::size_t i = 0; i < kBandsHz.size(); ++i)
        {
            levels[i] = bandLevelDb(out.left, kBandsHz[i]);
            meanX += std::log10(kBandsHz[i]) / kBandsHz.size();
            meanY += levels[i] / kBandsHz.size();
        }
        // This is a least-squares slope of band level against log10 frequency, so it comes out in
        // dB per decade.
        double sxy = 0.0;
        double sxx = 0.0;
        for (std::size_t i = 0; i < kBandsHz.size(); ++i)
        {
            const double dx = std::log10(kBandsHz[i]) - meanX;
            sxy += dx * (levels[i] - meanY);
            sxx += dx * dx;
        }
        // The four overlapping bands ripple about 1 dB around the ideal tilt.
        EXPECT_NEAR(sxy / sxx, c.slopeDbPerDecade, 2.0);
        if (c.slopeDbPerDecade == 0.0)
        {
            // White stays white: every band between 0 and -2.5 dB of the input noise.
            for (std::size_t i = 0; i < kBandsHz.size(); ++i)
                EXPECT_NEAR(levels[i], whiteDb - 1.25, 1.75) << kBandsHz[i] << " Hz";
        }
    }
}

TEST(NoiseProcessor, OutputIsTheProcessStreamThroughTheColourBankTimesTheGain)
{
    struct Case
    {
        const char* name;
        float colorPlain;
        float volumePercent;
        std::optional<float> levelPin;
    };
    const Case cases[] = {
        {"white_full", 0.f, 100.f, std::nullopt},
        {"pink_volume_half", 100.f, 50.f, std::nullopt},
        {"blue_level_pin_quarter", -60.f, 100.f, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NoiseRig rig;
        rig.setPlain(Param::kColor, c.colorPlain);
        rig.setPlain(Param::kVolume, c.volumePercent);
        PinDouble level(c.levelPin.value_or(1.f));
        if (c.levelPin) rig.connectTarget(Pin::kLevel, &level);
        rig.noteOn(60);

        // Gain: level pin times Volume normalized; colour: Color plain / 10.
        const float gain =
            c.levelPin.value_or(1.f) * rig.component->normalizedValue(Param::kVolume);
        // A separate colour bank at the same rate and colour replays what the processor should
        // compute.
        Dsp::NoiseColorBank reference;
        reference.setSampleRate(kVoiceRate);
        reference.setColor(rig.component->plainValue(Param::kColor) * 0.1f);
        // Read after note-on so the reference starts exactly where the processor's stream will
        // start.
        auto seed = static_cast<uint32_t>(NoiseSeed::current());
        // Uneven run lengths check that the stream carries over between runs with no gap and no
        // repeat.
        for (int32_t run : {64, 17, 64, 1})
        {
            SCOPED_TRACE(run);
            const StereoSignal out = rig.render(static_cast<std::size_t>(run));
            for (std::size_t k = 0; k < out.left.size(); ++k)
            {
                // Each sample costs one multiplication of the seed. Reading it as int32 and
                // dividing by 2^31 maps it into [-1, 1).
                seed *= 16807u;
                const float white = static_cast<float>(static_cast<int32_t>(seed)) / 2147483648.f;
                const float expected = reference.process(white) * gain;
                // Exact equality on both channels: the same mono value bit for bit, stopping at
                // the first mismatch.
                ASSERT_EQ(out.left[k], expected) << "sample " << k;
                ASSERT_EQ(out.right[k], expected) << "sample " << k;
            }
            EXPECT_EQ(NoiseSeed::current(), static_cast<int32_t>(seed))
                << "the stream advanced by exactly the run";
        }
    }
}

TEST(NoiseProcessor, SilentStatesLeaveOutputAndStreamAlone)
{
    struct Case
    {
        const char* name;
        float activeNormalized;
        float volumePercent;
        float levelPin;
    };
    const Case cases[] = {
        {"active_off", 0.f, 100.f, 1.f},
        {"volume_zero", 1.f, 0.f, 1.f},
        {"level_pin_zero", 1.f, 100.f, 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NoiseRig rig;
        rig.component->parameters[Param::kActive]->setNormalized(c.activeNormalized);
        rig.setPlain(Param::kVolume, c.volumePercent);
        PinDouble level(c.levelPin);
        rig.connectTarget(Pin::kLevel, &level);
        rig.noteOn(60);
        const int32_t seed = NoiseSeed::current();
        // Buffers hold 0.25 beforehand, so any write, even of zeros, would show.
        rig.fill(0.25f);
        for (int run = 0; run < 5; ++run)
            rig.run(NoiseRig::kMaxRun);
        // An unchanged seed means a silent voice draws nothing from the shared stream.
        EXPECT_EQ(NoiseSeed::current(), seed);
        for (int32_t ch = 0; ch < 2; ++ch)
            EXPECT_TRUE(std::all_of(rig.channel(ch), rig.channel(ch) + NoiseRig::kMaxRun,
                                    [](float x) { return x == 0.25f; }))
                << "channel " << ch;
    }
}

TEST(NoiseProcessor, ColourPinMovesTheSmoothedColourAndNoteOnJumpsToTheParameter)
{
    NoiseRig rig;
    PinDouble colour(0.5f); // +5 colour units
    rig.connectTarget(Pin::kColor, &colour);
    rig.noteOn(60);
    // Note-on sets the smoothed colour straight to the parameter, 0 here, without the pin.
    EXPECT_FLOAT_EQ(rig.processor->color(), 0.f) << "note-on leaves the pin out";
    rig.render(64);
    // Each 64-sample run moves the colour 3% of the way to its target: 0 + 0.03 × (5 − 0) = 0.15.
    EXPECT_FLOAT_EQ(rig.processor->color(), 0.03f * 5.f);
    rig.render(64 * 400);
    // After 400 runs only 0.97^400, about 5e-6 of the gap, remains.
    EXPECT_NEAR(rig.processor->color(), 5.f, 1e-3f);
    EXPECT_FLOAT_EQ(rig.processor->bank().color(), rig.processor->color());

    rig.setPlain(Param::kColor, 100.f);
    colour.value = 1.f;
    rig.render(64 * 400);
    // The parameter gives 10 units and the pin adds 10 more. The target of 20 still ends at 10.
    EXPECT_NEAR(rig.processor->color(), 10.f, 1e-3f) << "clamped to the bank's range";
    EXPECT_LE(rig.processor->color(), 10.f);
}

TEST(NoiseProcessor, RunsAndNotesAllocateNothing)
{
    NoiseRig rig;
    PinDouble colour(-0.3f);
    rig.connectTarget(Pin::kColor, &colour);
    // Created after the rig, so only note-on and the runs are counted.
    Vantle::Test::AllocationCounter counter;
    rig.noteOn(60);
    for (int run = 0; run < 20; ++run)
        rig.run(NoiseRig::kMaxRun);
    EXPECT_EQ(counter.count(), 0u);
}
