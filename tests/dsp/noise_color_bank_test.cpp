/*
 * Tests a colour filter bank for noise. setColor tilts the band gains and sets an output gain,
 * setSampleRate keeps the colour, and process runs sample by sample or in place over blocks. Gain
 * checks copy and reset the bank or a band, then measure steady-state sine response at 88.2 kHz
 * with the shared probe. The block tests compare block runs with single-sample runs, and the AVX2
 * path with the baseline.
 */
#include "dsp/noise_color_bank.h"

#include "dsp/cpu_features.h"
#include "tests/dsp/kernel_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using Tolvek::Dsp::NoiseColorBank;
using Tolvek::Dsp::Filter::Butterworth;
using Vantle::Test::stepGainDb;

namespace
{

constexpr double kFs = 88200.0;

// Gain of band i at its lower edge, where the normalised band is exactly -3.01 dB.
double bandEdgeDb(const NoiseColorBank& bank, std::size_t i, double fs = kFs)
{
    // Copies the band so the measurement leaves the bank untouched, and resets the copy so no
    // earlier state leaks in.
    Butterworth band = bank.band(i);
    band.reset();
    const double edge = NoiseColorBank::kEdgeRatio * NoiseColorBank::kCentreHz[i];
    // At the edge the normalised band reads -3.0103 dB, so adding that back leaves only the gain
    // the colour applied.
    return stepGainDb([&band](float x) { return band.process(x); }, edge, fs) + 3.0103;
}

double bankGainDb(const NoiseColorBank& prototype, double hz)
{
    // The prototype is copied and reset, so every frequency is measured from the same cleared
    // state.
    NoiseColorBank bank = prototype;
    bank.reset();
    return stepGainDb([&bank](float x) { return bank.process(x); }, hz, kFs);
}

NoiseColorBank makeBank(float color)
{
    NoiseColorBank bank;
    bank.setSampleRate(static_cast<float>(kFs));
    bank.setColor(color);
    return bank;
}

} // namespace

TEST(NoiseColorBank, ColourSetsBandGainsAndOutputGain)
{
    struct Case
    {
        const char* name;
        float color;
        float storedColor;
        double bandDb[4];
        float outputGain;
    };
    // 10^(-0.05 c w) per band with w = log10(centre) - 1; output 0.5^((|0.14 c| - 0.92 c)/2).
    const Case cases[] = {
        {"neutral", 0.f, 0.f, {0.0, 0.0, 0.0, 0.0}, 1.f},
        {"dark_clamped", 15.f, 10.f, {0.969, -10.79, -22.04, -33.01}, 14.93f},
        {"bright", -10.f, -10.f, {-0.969, 10.79, 22.04, 33.01}, 0.0254f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Worked output gain: colour 10 (with 15 clamped to it) gives (1.4 - 9.2)/2 = -3.9, and
        // 0.5^-3.9 = 14.93. Colour -10 gives (1.4 + 9.2)/2 = 5.3, and 0.5^5.3 = 0.0254. In dB each
        // band gets -c w, so the two colours mirror each other's signs.
        const NoiseColorBank bank = makeBank(c.color);
        EXPECT_FLOAT_EQ(bank.color(), c.storedColor);
        // The tolerance scales with the expected gain (0.15 %), since the gains span almost three
        // orders of magnitude.
        EXPECT_NEAR(bank.outputGain(), c.outputGain, 0.0015f * c.outputGain);
        for (std::size_t i = 0; i < NoiseColorBank::kBandCount; ++i)
        {
            SCOPED_TRACE(NoiseColorBank::kCentreHz[i]);
            EXPECT_NEAR(bandEdgeDb(bank, i), c.bandDb[i], 0.02);
        }
    }
}

TEST(NoiseColorBank, PositiveColourDarkensNegativeBrightens)
{
    // Tilt is the gain at 120 Hz minus the gain at 8 kHz. Positive colours must favour lows by
    // over 15 dB, and negative colours must favour highs by the same margin.
    const double darkTilt = bankGainDb(makeBank(10.f), 120.0) - bankGainDb(makeBank(10.f), 8000.0);
    const double brightTilt =
        bankGainDb(makeBank(-10.f), 120.0) - bankGainDb(makeBank(-10.f), 8000.0);
    EXPECT_GT(darkTilt, 15.0);
    EXPECT_LT(brightTilt, -15.0);
}

TEST(NoiseColorBank, SampleRateChangeKeepsTheColour)
{
    NoiseColorBank bank = makeBank(-10.f);
    bank.setSampleRate(44100.f);
    EXPECT_FLOAT_EQ(bank.color(), -10.f);
    // At 44.1 kHz, band 1 keeps the 10.79 dB its colour gave at 88.2 kHz.
    EXPECT_NEAR(bandEdgeDb(bank, 1, 44100.0), 10.79, 0.02);
}

TEST(NoiseColorBank, WithoutASampleRateTheBankIsSilent)
{
    NoiseColorBank bank;
    // Setting a colour alone does not make the bank pass sound; output stays 0 until a rate is
    // set.
    bank.setColor(5.f);
    for (float x : {1.f, -1.f, 0.5f})
        EXPECT_EQ(bank.process(x), 0.f);
}

TEST(NoiseColorBank, ResetClearsTheBands)
{
    NoiseColorBank bank = makeBank(0.f);
    for (int i = 0; i < 100; ++i)
        bank.process(i % 2 == 0 ? 1.f : -0.3f);
    bank.reset();
    // A zero input straight after reset must give exactly 0, so nothing from the loud run remains.
    EXPECT_EQ(bank.process(0.f), 0.f);
}

namespace
{

std::vector<float> whiteNoise(std::size_t n)
{
    // Fixed seed, so every run and every block length sees the same noise.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-1.f, 1.f);
    std::vector<float> x(n);
    for (float& v : x)
        v = value(rng);
    return x;
}

// The bank over x in runs of the given length, in place as the noise module runs it.
std::vector<float> runInBlocks(NoiseColorBank bank, std::vector<float> x, std::size_t block)
{
    // The bank arrives by value and is not reset, so every call starts from the same copied state.
    // The last run is shorter when block does not divide the length.
    for (std::size_t start = 0; start < x.size(); start += block)
    {
        const auto n = static_cast<int32_t>(std::min(block, x.size() - start));
        bank.process(x.data() + start, x.data() + start, n);
    }
    return x;
}

} // namespace

TEST(NoiseColorBank, PairedStepsFollowTheOneStepRecursion)
{
    // Sample by sample every step is the section's own recursion; in blocks the second sample
    // of each pair comes from the two states before it. In double both land within float
    // rounding of each other, for every colour and odd and even run lengths.
    const std::vector<float> white = whiteNoise(4099);
    for (const float color : {-10.f, 0.f, 6.f})
    {
        SCOPED_TRACE(color);
        const NoiseColorBank bank = makeBank(color);
        const std::vector<float> single = runInBlocks(bank, white, 1);
        float peak = 0.f;
        for (float y : single)
            peak = std::max(peak, std::fabs(y));
        // Ensures a silent bank cannot pass the comparison trivially.
        ASSERT_GT(peak, 0.01f);
        // A block of 2 pairs every sample, 63 leaves one unpaired sample per block, and 64 is
        // even. With 4099 samples the last blocks are 1, 4 and 3 long.
        for (const std::size_t block : {2u, 63u, 64u})
        {
            SCOPED_TRACE(block);
            const std::vector<float> blocks = runInBlocks(bank, white, block);
            float worst = 0.f;
            for (std::size_t i = 0; i < white.size(); ++i)
                worst = std::max(worst, std::fabs(blocks[i] - single[i]));
            // The bound is relative to the single-step run's peak.
            EXPECT_LE(worst, 1e-6f * peak);
        }
    }
}

TEST(NoiseColorBank, WideAndBaselineBuildsGiveTheSameSamples)
{
    const std::vector<float> white = whiteNoise(1001);
    const NoiseColorBank bank = makeBank(-4.f);
    // The baseline runs with AVX2 disallowed, then the wide path runs from the same bank copy; the
    // two must match bit for bit. AVX2 is left allowed afterwards.
    Tolvek::Dsp::allowAvx2(false);
    const std::vector<float> baseline = runInBlocks(bank, white, 64);
    Tolvek::Dsp::allowAvx2(true);
    const std::vector<float> wide = runInBlocks(bank, white, 64);
    EXPECT_EQ(wide, baseline);
}
