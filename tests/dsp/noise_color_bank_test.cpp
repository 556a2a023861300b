#include "dsp/noise_color_bank.h"

#include "tests/dsp/kernel_probe.h"

#include <gtest/gtest.h>

#include <cmath>

using Tolvek::Dsp::NoiseColorBank;
using Tolvek::Dsp::Filter::Butterworth;
using Vantle::Test::stepGainDb;

namespace
{

constexpr double kFs = 88200.0;

// Gain of band i at its lower edge, where the normalised band is exactly -3.01 dB.
double bandEdgeDb(const NoiseColorBank& bank, std::size_t i, double fs = kFs)
{
    Butterworth band = bank.band(i);
    band.reset();
    const double edge = NoiseColorBank::kEdgeRatio * NoiseColorBank::kCentreHz[i];
    return stepGainDb([&band](float x) { return band.process(x); }, edge, fs) + 3.0103;
}

double bankGainDb(const NoiseColorBank& prototype, double hz)
{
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
        const NoiseColorBank bank = makeBank(c.color);
        EXPECT_FLOAT_EQ(bank.color(), c.storedColor);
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
    EXPECT_NEAR(bandEdgeDb(bank, 1, 44100.0), 10.79, 0.02);
}

TEST(NoiseColorBank, WithoutASampleRateTheBankIsSilent)
{
    NoiseColorBank bank;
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
    EXPECT_EQ(bank.process(0.f), 0.f);
}
