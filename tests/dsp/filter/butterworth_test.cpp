/*
 * Measures Butterworth designs through the probe stepGainDb and compares them with analog
 * Butterworth values mapped by the bilinear transform without prewarping. It covers noise bands,
 * low-, high-, band-pass and band-stop at several orders, the coefficients of one band-pass
 * design, gain scaling, an unconfigured filter, and order clamping.
 */
#include "dsp/filter/butterworth.h"

#include "tests/dsp/kernel_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Tolvek::Dsp::Filter;
using Vantle::Test::stepGainDb;

namespace
{

constexpr double kFs = 88200.0;

// The filter is taken by value and reset, so each probe starts from a clean state and leaves the
// caller's filter untouched.
double gainDb(Butterworth filter, double probeHz, double fs = kFs)
{
    filter.reset();
    return stepGainDb([&filter](float x) { return filter.process(x); }, probeHz, fs);
}

// Bilinear transform without prewarping: the analog frequency 1 (the design edge) lands where
// tan(pi f / fs) = pi edge / fs; this is the digital frequency of analog frequency ratio r.
double digitalHz(double edgeHz, double ratio, double fs = kFs)
{
    // For example, edge 2000 Hz and ratio 1 at 88200 Hz: atan(0.071238) is about 0.071118, which
    // times 88200 / pi gives about 1997 Hz.
    return fs / std::numbers::pi * std::atan(ratio * std::numbers::pi * edgeHz / fs);
}

} // namespace

TEST(Butterworth, NoiseBandsAreHalfPowerAtTheLowerEdgeAndUnityAtTheCentre)
{
    for (double fc : {8.0, 120.0, 1600.0})
    {
        SCOPED_TRACE(fc);
        // The band edges are 0.43 fc and fc / 0.43, so their geometric mean is fc itself.
        const Butterworth band(static_cast<float>(kFs), Butterworth::kBandPass, 1,
                               static_cast<float>(0.43 * fc), static_cast<float>(fc / 0.43));
        // -3.0103 dB is half power, the gain expected at a Butterworth band edge.
        EXPECT_NEAR(gainDb(band, 0.43 * fc), -3.0103, 0.01);
        EXPECT_NEAR(gainDb(band, fc), 0.0, 0.02);
    }
    // Without prewarping the top band's centre slides down to 17.4 kHz and peaks at 0.977.
    const Butterworth top(static_cast<float>(kFs), Butterworth::kBandPass, 1, 0.43f * 20000.f,
                          20000.f / 0.43f);
    EXPECT_NEAR(gainDb(top, 0.43 * 20000.0), -3.0103, 0.01);
    double bestHz = 0.0;
    double bestDb = -1000.0;
    // Scans 15 to 20 kHz in steps of 100 Hz to find where the gain peaks, so the peak is only
    // found to within a step.
    for (double f = 15000.0; f <= 20000.0; f += 100.0)
    {
        const double db = gainDb(top, f);
        if (db > bestDb)
        {
            bestDb = db;
            bestHz = f;
        }
    }
    EXPECT_NEAR(bestHz, 17400.0, 300.0);
    EXPECT_NEAR(std::pow(10.0, bestDb / 20.0), 0.977, 0.002);
}

TEST(Butterworth, BandPassOfOrderOneDesign)
{
    // The 1600 Hz noise band at 88200: poles -0.9478 +- 0.3188j before the bilinear transform.
    const Butterworth band(88200.f, Butterworth::kBandPass, 1, 0.43f * 1600.f, 1600.f / 0.43f);
    ASSERT_EQ(band.sectionCount(), 1);
    EXPECT_NEAR(band.q(), 0.52754, 1e-5);
    EXPECT_NEAR(band.centreHz(), 1600.0, 1e-3);
    EXPECT_NEAR(band.a1(0), -1.793885, 1e-6);
    EXPECT_NEAR(band.a2(0), 0.805575, 1e-6);
    EXPECT_EQ(band.b1(0), 0.0);
    EXPECT_EQ(band.b2(0), -1.0);
    EXPECT_NEAR(band.outputGain(), 0.0971981, 1e-6);
}

TEST(Butterworth, OtherTypesAndOrders)
{
    struct Case
    {
        const char* name;
        int32_t type;
        int32_t order;
        float f1;
        float f2;
        double probeHz; // 0 = DC
        double lowDb;
        double highDb;
    };
    using B = Butterworth;
    // Analog Butterworth of order N: |H|^2 = 1 / (1 + r^(2N)); -3.01 dB at the edge.
    const double lp3OctaveDb = -10.0 * std::log10(1.0 + std::pow(2.0, 6.0));
    const Case cases[] = {
        {"lp2_dc_unity", B::kLowPass, 2, 2000.f, 0.f, 0.0, -0.001, 0.001},
        {"lp2_edge", B::kLowPass, 2, 2000.f, 0.f, digitalHz(2000.0, 1.0), -3.03, -2.99},
        {"lp3_dc_unity", B::kLowPass, 3, 2000.f, 0.f, 0.0, -0.001, 0.001},
        {"lp3_edge", B::kLowPass, 3, 2000.f, 0.f, digitalHz(2000.0, 1.0), -3.03, -2.99},
        {"lp3_octave_up", B::kLowPass, 3, 2000.f, 0.f, digitalHz(2000.0, 2.0), lp3OctaveDb - 0.05,
         lp3OctaveDb + 0.05},
        {"hp2_blocks_dc", B::kHighPass, 2, 2000.f, 0.f, 0.0, -1000.0, -120.0},
        {"hp2_edge", B::kHighPass, 2, 2000.f, 0.f, digitalHz(2000.0, 1.0), -3.03, -2.99},
        {"hp1_edge", B::kHighPass, 1, 2000.f, 0.f, digitalHz(2000.0, 1.0), -3.03, -2.99},
        {"bs1_notch", B::kBandStop, 1, 1000.f, 4000.f, digitalHz(2000.0, 1.0), -1000.0, -70.0},
        {"bs1_dc_passes", B::kBandStop, 1, 1000.f, 4000.f, 0.0, -0.01, 0.01},
        {"bp2_centre", B::kBandPass, 2, 1000.f, 4000.f, digitalHz(2000.0, 1.0), -0.05, 0.05},
        {"bp2_blocks_dc", B::kBandPass, 2, 1000.f, 4000.f, 0.0, -1000.0, -120.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Butterworth f(static_cast<float>(kFs), c.type, c.order, c.f1, c.f2);
        const double db = gainDb(f, c.probeHz);
        EXPECT_GE(db, c.lowDb);
        EXPECT_LE(db, c.highDb);
    }
}

TEST(Butterworth, SetGainScalesTheNormalisedResponse)
{
    Butterworth band(88200.f, Butterworth::kBandPass, 1, 0.43f * 120.f, 120.f / 0.43f);
    // A gain of 0.5 should lower the response at the centre by 20 log10(0.5), about -6.02 dB.
    band.setGain(0.5f);
    EXPECT_NEAR(gainDb(band, 120.0), -6.02, 0.03);
    band.setGain(1.f);
    EXPECT_NEAR(gainDb(band, 120.0), 0.0, 0.02);
}

TEST(Butterworth, UnconfiguredFilterIsSilent)
{
    Butterworth f;
    // A filter built with no design gives silence, however high its gain is set.
    f.setGain(3.f);
    for (float x : {1.f, -0.5f, 0.25f})
        EXPECT_EQ(f.process(x), 0.f);
}

TEST(Butterworth, OrderIsClampedToTheSectionStorage)
{
    // An order of 0 is raised to 1.
    const Butterworth low(88200.f, Butterworth::kLowPass, 0, 1000.f, 0.f);
    EXPECT_EQ(low.order(), 1);
    // An order of 99 is lowered to kMaxOrder, which fills every section slot, and the filter still
    // passes no DC.
    const Butterworth high(88200.f, Butterworth::kBandPass, 99, 1000.f, 2000.f);
    EXPECT_EQ(high.order(), Butterworth::kMaxOrder);
    EXPECT_EQ(high.sectionCount(), Butterworth::kMaxSections);
    EXPECT_LT(gainDb(high, 0.0), -100.0) << "still a band-pass that blocks DC";
}
