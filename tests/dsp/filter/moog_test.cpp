#include "dsp/filter/moog.h"

#include "tests/dsp/kernel_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Tolvek::Dsp::Filter;
using Vantle::Test::laneGainDb;

namespace
{

Moog<2> makeLadder(int32_t mode, float cutoffHz, float resonance, float fs)
{
    Moog<2> f;
    f.setSampleRate(fs);
    f.setCutoff(cutoffHz);
    f.setResonance(resonance);
    f.setMode(mode);
    return f;
}

} // namespace

TEST(Moog, ResponsesWithoutResonance)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        float cutoffHz;
        float fs;
        double probeHz; // 0 = DC
        double lowDb;
        double highDb;
    };
    using M = Moog<2>;
    // The stages are prewarped one-poles: -3.01 dB each at the cutoff. At fc = fs/4 the
    // second stage pair drops out of the blend and the 24 dB output equals the 12 dB one.
    const Case cases[] = {
        {"lp12_dc_unity", M::kLp12, 1000.f, 88200.f, 0.0, -0.001, 0.001},
        {"lp12_cutoff_two_stages", M::kLp12, 1000.f, 88200.f, 1000.0, -6.04, -6.00},
        {"lp24_quarter_rate_dc_unity", M::kLp24, 11025.f, 44100.f, 0.0, -0.001, 0.001},
        {"lp24_quarter_rate_cutoff", M::kLp24, 11025.f, 44100.f, 11025.0, -6.04, -6.00},
        {"lp24_two_octaves_up_steeper", M::kLp24, 1000.f, 88200.f, 4000.0, -1000.0, -20.0},
        {"hp12_blocks_dc", M::kHp12, 1000.f, 88200.f, 0.0, -1000.0, -120.0},
        {"hp12_passes_highs", M::kHp12, 1000.f, 88200.f, 30000.0, -0.1, 0.1},
        {"bp_blocks_dc", M::kBp, 1000.f, 88200.f, 0.0, -1000.0, -120.0},
        {"bp_rejects_highs", M::kBp, 1000.f, 88200.f, 30000.0, -1000.0, -40.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double db = laneGainDb(makeLadder(c.mode, c.cutoffHz, 0.f, c.fs), c.probeHz, c.fs);
        EXPECT_GE(db, c.lowDb);
        EXPECT_LE(db, c.highDb);
    }
}

TEST(Moog, FeedbackIsZeroWithoutResonanceAndNeverPastFour)
{
    struct Case
    {
        const char* name;
        float resonance;
        float amplitude;
        float minPeak;
        float maxPeak;
    };
    const Case cases[] = {
        {"no_resonance_no_feedback", 0.f, 100.f, 0.f, 0.f},
        {"full_resonance_large_input", 1.f, 1000.f, 3.9f, 4.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Moog<2> f = makeLadder(Moog<2>::kLp24, 500.f, c.resonance, 88200.f);
        float peak = 0.f;
        for (int i = 0; i < 88200; ++i)
        {
            // A square wave at 100 Hz.
            Lanes x;
            x[0] = (i / 441) % 2 == 0 ? c.amplitude : -c.amplitude;
            x[1] = x[0];
            f.process(x);
            peak = std::max(peak, std::fabs(f.getFeedback(0)));
        }
        EXPECT_GE(peak, c.minPeak);
        EXPECT_LE(peak, c.maxPeak);
    }
}

TEST(Moog, ARateChangeAloneRetunesStagesAndBlend)
{
    // 11025 Hz is fs/8 at 88200 and fs/4 at 44100, where the blend leaves the 24 dB output
    // equal to the two-stage one: -6.02 dB at the cutoff and unity at DC.
    Moog<2> f = makeLadder(Moog<2>::kLp24, 11025.f, 0.f, 88200.f);
    f.setSampleRate(44100.f);
    EXPECT_NEAR(laneGainDb(f, 0.0, 44100.0), 0.0, 0.001);
    EXPECT_NEAR(laneGainDb(f, 11025.0, 44100.0), -6.02, 0.02);
}

TEST(Moog, CutoffsAboveAQuarterOfTheRateStayFinite)
{
    // At 44100 the 22000 Hz clamp allows 0.499 fs; the blend divides by zero at 0.3238 fs.
    for (float cutoff : {14280.f, 16000.f, 22000.f})
    {
        SCOPED_TRACE(cutoff);
        EXPECT_NEAR(laneGainDb(makeLadder(Moog<2>::kLp24, cutoff, 0.f, 44100.f), 0.0, 44100.0), 0.0,
                    0.001);
        Moog<2> g = makeLadder(Moog<2>::kLp24, cutoff, 1.f, 44100.f);
        float peak = 0.f;
        for (float x : Vantle::Test::makeSine(5000.0, 44100.0, 8192))
        {
            Lanes in;
            in[0] = x;
            peak = std::max(peak, std::fabs(g.process(in)[0]));
        }
        EXPECT_TRUE(std::isfinite(peak));
        EXPECT_LT(peak, 10.f);
    }
}
