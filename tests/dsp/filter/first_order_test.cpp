/*
 * Checks the first-order stage's low-pass and high-pass magnitudes against the bilinear
 * transform's unprewarped edge, measuring each through laneGainDb on a two-lane `FirstOrder`. It
 * also checks that setting the mode and rate after the cutoff still tunes the stage, and that an
 * out-of-range mode is rejected.
 */
#include "dsp/filter/first_order.h"

#include "tests/dsp/kernel_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Tolvek::Dsp::Filter;
using Vantle::Test::laneGainDb;

namespace
{

constexpr double kFs = 88200.0;

// Without prewarping the bilinear stage puts its -3 dB point at this frequency.
double bilinearEdgeHz(double cutoffHz)
{
    // Maps an analog cutoff through the bilinear frequency warp. For 1000 Hz at 88200 Hz,
    // atan(0.035619) = 0.035604, and scaling by fs/pi gives about 999.6 Hz, just below the nominal
    // cutoff.
    return kFs / std::numbers::pi * std::atan(std::numbers::pi * cutoffHz / kFs);
}

} // namespace

TEST(FirstOrder, LowPassAndHighPassResponses)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        double cutoffHz;
        double probeHz; // 0 = DC
        double lowDb;
        double highDb;
    };
    // Probing at the warped edge rather than at 1000 Hz lets the -3 dB window stay as tight as
    // 0.04 dB.
    const double edge = bilinearEdgeHz(1000.0);
    const Case cases[] = {
        {"lp_dc_unity", 0, 1000.0, 0.0, -0.001, 0.001},
        {"lp_edge_minus3", 0, 1000.0, edge, -3.03, -2.99},
        {"lp_octave_up_6db_per_octave", 0, 1000.0, 2.0 * edge, -7.1, -6.8},
        {"hp_blocks_dc", 1, 1000.0, 0.0, -1000.0, -120.0},
        {"hp_edge_minus3", 1, 1000.0, edge, -3.03, -2.99},
        {"hp_passes_highs", 1, 1000.0, 30000.0, -0.01, 0.01},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FirstOrder<2> stage;
        stage.setMode(c.mode);
        stage.setSampleRate(static_cast<float>(kFs));
        stage.setCutoff(static_cast<float>(c.cutoffHz));
        // The gain is read on the default lane at the probe frequency. A probe of 0 measures the
        // DC gain, which is why the high-pass DC window reaches down to -1000 dB.
        const double db = laneGainDb(stage, c.probeHz, kFs);
        EXPECT_GE(db, c.lowDb);
        EXPECT_LE(db, c.highDb);
    }
}

TEST(FirstOrder, ModeAndRateChangesRetuneTheStage)
{
    FirstOrder<2> stage;
    // The cutoff is set before the mode and the rate here, the reverse of the loop above, so the
    // -3 dB check shows that later setters re-derive the coefficients.
    stage.setCutoff(1000.f);
    stage.setMode(FirstOrder<2>::kHighPass);
    stage.setSampleRate(static_cast<float>(kFs));
    EXPECT_NEAR(laneGainDb(stage, bilinearEdgeHz(1000.0), kFs), -3.01, 0.02);
    // 7 lies outside the modes used above (0 and 1), so getMode must still report high-pass
    // afterwards.
    stage.setMode(7);
    EXPECT_EQ(stage.getMode(), FirstOrder<2>::kHighPass) << "unknown modes are ignored";
}
