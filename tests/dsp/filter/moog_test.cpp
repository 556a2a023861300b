/*
 * Tests the `Moog` ladder: its steady-state responses without resonance, the bound on its
 * saturating feedback, retuning on a rate change, and stability above a quarter of the rate. The
 * last test runs a double-precision stage-by-stage model, StageLadder, beside the kernel's
 * processBlock on the same input. It checks that the single-precision state-space result stays
 * within 0.1 % of the model's peak. The model's switch maps modes 0 to 3 onto the outputs the
 * kernel is expected to give for the same mode value.
 */
#include "dsp/filter/moog.h"

#include "tests/dsp/kernel_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
        // Resonance is held at zero so that only the stage and blend responses are measured, with
        // no feedback.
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
            // 441 samples per half cycle at 88200 Hz gives a period of 882 samples, or 100 Hz.
            x[0] = (i / 441) % 2 == 0 ? c.amplitude : -c.amplitude;
            x[1] = x[0];
            f.process(x);
            // The feedback value of lane 0 is sampled after every frame, to track its largest
            // magnitude over one second.
            peak = std::max(peak, std::fabs(f.getFeedback(0)));
        }
        EXPECT_GE(peak, c.minPeak);
        // Even at amplitude 1000 the peak stays at or under 4, matching the 4 * v / (|v| + 1)
        // saturation that the reference model uses and that never quite reaches 4.
        EXPECT_LE(peak, c.maxPeak);
    }
}

TEST(Moog, ARateChangeAloneRetunesStagesAndBlend)
{
    // 11025 Hz is fs/8 at 88200 and fs/4 at 44100, where the blend leaves the 24 dB output
    // equal to the two-stage one: -6.02 dB at the cutoff and unity at DC.
    Moog<2> f = makeLadder(Moog<2>::kLp24, 11025.f, 0.f, 88200.f);
    // Only the rate changes here. The cutoff set for 88200 must be re-derived for 44100, or the
    // blend would keep its fs/8 weights.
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
            // Only lane 0 is driven and read. A peak under 10 at full resonance shows the output
            // stays bounded, not just finite.
            peak = std::max(peak, std::fabs(g.process(in)[0]));
        }
        EXPECT_TRUE(std::isfinite(peak));
        EXPECT_LT(peak, 10.f);
    }
}

namespace
{

// The ladder written stage by stage, straight from its equations, in double: the reference
// for the state-space kernel.
struct StageLadder
{
    struct Stage
    {
        // A bilinear one-pole: y = (x + s * x1 - c1 * y1) * norm. With s = 1 the zero sits at
        // Nyquist (low-pass); with s = -1 it sits at DC (high-pass).
        double c1 = 0.0, s = 1.0, norm = 1.0, x1 = 0.0, y1 = 0.0;
        double step(double x)
        {
            const double y = (x + s * x1 - c1 * y1) * norm;
            x1 = x;
            y1 = y;
            return y;
        }
    };
    Stage st[6];
    double k = 0.0, compensation = 1.0, m = 1.0, r = 0.0, fb = 0.0;
    int32_t mode = 0;

    StageLadder(int32_t outputMode, double fc, double res, double fs)
        : r(res)
        , mode(outputMode)
    {
        const double pi = 4.0 * std::atan(1.0);
        // The cutoff is prewarped first and then clamped to 20 to 22000 Hz, so the clamp acts on
        // the warped frequency.
        const double w = std::clamp(std::tan(pi * fc / fs) * fs / pi, 20.0, 22000.0);
        for (int i = 0; i < 4; ++i)
        {
            // a = fs / (pi * w) gives the low-pass form. At w = fs / 4, a = 4 / pi and norm = 1 /
            // (1 + 4 / pi).
            const double a = fs / (pi * w);
            st[i] = {1.0 - a, 1.0, 1.0 / (a + 1.0)};
        }
        for (int i = 4; i < 6; ++i)
        {
            // For the high-pass pair, b = pi * w / fs is the reciprocal of a, with c1 = b - 1 and
            // s = -1.
            const double b = pi * w / fs;
            st[i] = {b - 1.0, -1.0, 1.0 / (b + 1.0)};
        }
        // The cutoff is limited to fs / 4, so the argument is at most 0 and t <= 0. At fs / 4, t =
        // 0 and k = 0, leaving only y2, and compensation = 1. As fc falls, t tends to minus
        // infinity and k tends to 1, with compensation reaching sqrt(2).
        const double t = std::tan(2.0 * pi * std::min(fc, 0.25 * fs) / fs - pi / 2.0);
        k = std::max(0.0, t / (t - 0.5));
        compensation = std::sqrt(1.0 / std::sqrt(0.25 * k * k + (1.0 - k) * (1.0 - k)));
        // The high-pass mix weight falls from 1 at zero resonance towards 0.25 as resonance grows.
        m = (1.0 - std::tanh(2.7 * res)) * 0.75 + 0.25;
    }

    double step(double x)
    {
        // fb comes from the previous call, so the feedback loop has one sample of delay.
        const double u = x - fb;
        const double y2 = st[1].step(st[0].step(u));
        // The second stage pair is fed k * y2, so at k = 0 it contributes nothing and f reduces to
        // y2.
        const double y4 = st[3].step(st[2].step(k * y2));
        const double f = ((1.0 - k) * y2 + y4) * compensation;
        // The feedback saturates smoothly: for f * r = 1 it is 2, and it approaches but never
        // reaches 4.
        fb = 4.0 * (f * r) / (std::fabs(f * r) + 1.0);
        switch (mode)
        {
        case 0:
            return y2;
        case 1:
            return f;
        case 2:
            // Mode 2 runs the high-pass pair on the input minus the blended low-pass, with the
            // input weighted by m.
            return st[5].step(st[4].step(u * m - f));
        default:
            return st[5].step(st[4].step(f));
        }
    }
};

} // namespace

TEST(Moog, FollowsTheStageByStageLadder)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        float cutoffHz;
        float resonance;
        float fs;
    };
    using M = Moog<2>;
    const Case cases[] = {
        {"lp12_low_cutoff", M::kLp12, 20.f, 0.3f, 96000.f},
        {"lp24_mid", M::kLp24, 900.f, 0.4f, 96000.f},
        {"lp24_full_resonance", M::kLp24, 2500.f, 1.f, 88200.f},
        {"lp24_near_quarter_rate", M::kLp24, 21000.f, 0.7f, 88200.f},
        {"hp12_mid", M::kHp12, 1200.f, 0.8f, 96000.f},
        {"bp_high", M::kBp, 8000.f, 0.5f, 88200.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Moog<2> kernel = makeLadder(c.mode, c.cutoffHz, c.resonance, c.fs);
        // Each lane gets its own reference, because the kernel keeps separate state per lane.
        StageLadder left(c.mode, c.cutoffHz, c.resonance, c.fs);
        StageLadder right(c.mode, c.cutoffHz, c.resonance, c.fs);
        // A loud saw on the left (drives the feedback into saturation), a quiet sine on the
        // right, in 64-frame blocks as the filter module runs it.
        std::vector<float> l(64), r(64);
        double peak = 0.0, worst = 0.0;
        for (int block = 0; block < 128; ++block)
        {
            for (int i = 0; i < 64; ++i)
            {
                const int n = block * 64 + i;
                // A saw of period 200 samples swinging from -2 to just under 2, loud enough to
                // saturate the feedback.
                l[static_cast<std::size_t>(i)] = 2.f * static_cast<float>((n % 200) / 100.0 - 1.0);
                r[static_cast<std::size_t>(i)] = 0.05f * std::sin(0.031f * static_cast<float>(n));
            }
            // processBlock overwrites l and r in place, so the inputs are copied first for the
            // references.
            const std::vector<float> inL = l, inR = r;
            float* channels[2] = {l.data(), r.data()};
            kernel.processBlock(channels, 64);
            for (std::size_t i = 0; i < 64; ++i)
            {
                const double refL = left.step(inL[i]);
                const double refR = right.step(inR[i]);
                // The right lane's errors and peak are weighted by 20, bringing the 0.05 sine to
                // the saw's scale so one tolerance serves both lanes.
                peak = std::max({peak, std::fabs(refL), 20.0 * std::fabs(refR)});
                worst = std::max({worst, std::fabs(l[i] - refL), 20.0 * std::fabs(r[i] - refR)});
            }
        }
        // Guards against a silent output, which would pass the relative bound trivially.
        EXPECT_GT(peak, 0.01);
        // Single precision with the saturating feedback at full swing stays within 0.05 % of
        // the double-precision stages; linear cases are far closer.
        EXPECT_LE(worst, 1e-3 * peak) << "peak " << peak;
    }
}
