/*
 * Tests tessel::OnePoleFilter against the RC formulas in one_pole_theory.h. It covers the default
 * field values, the coefficient at a known cutoff and when the sample rate takes effect, and the
 * gain measured with sines against both the discrete and the analog responses. It also covers a 0
 * Hz cutoff, setters given invalid values and the reset of history.
 */
#include "dsplib/tessel/src/filter/one_pole_filter.h"

#include "tests/dsplib/one_pole_theory.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace
{

using tessel::OnePoleFilter;
using namespace Vantle::Test;

// Frequency is set last because the sample rate alone does not recompute alpha; the reverse order
// would keep a coefficient computed at the old rate.
OnePoleFilter makeFilter(bool highPass, float cutoffHz, float sampleRate)
{
    OnePoleFilter f;
    f.setHighPass(highPass);
    f.setSampleRate(sampleRate);
    f.setFrequency(cutoffHz);
    return f;
}

// Runs a sine through both lanes (the right one inverted) and returns the
// steady-state gain of each in dB, measured over the second half.
std::pair<double, double> measureGainDb(OnePoleFilter f, double probeHz, double sampleRate)
{
    // 96000 samples is two seconds at 48 kHz; only the second half is measured, so the start-up
    // transient has died away.
    const std::size_t n = 96000;
    const std::vector<float> in = makeSine(probeHz, sampleRate, n);
    std::vector<float> left(n), right(n), inverted(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        // The right lane carries the negated sine, so each lane is judged against its own input
        // and a filter sharing state between lanes would show up.
        AudioFrame frame{{in[i], -in[i], 0.f, 0.f}};
        f.processStereo(frame);
        left[i] = frame.lanes[0];
        right[i] = frame.lanes[1];
        inverted[i] = -in[i];
    }
    const auto tail = [&](const std::vector<float>& v) { return std::span(v).subspan(n / 2); };
    return {gainDb(tail(in), tail(left), probeHz, sampleRate),
            gainDb(tail(inverted), tail(right), probeHz, sampleRate)};
}

TEST(OnePoleFilter, ConstructsAsOneKilohertzLowPassAtUnitPeriod)
{
    const OnePoleFilter f;
    // alpha and cutoff stay 0 until a frequency is set, while omega is already 2π·1000 = 6283.1855
    // and dt is 1.
    EXPECT_EQ(f.alpha, 0.f);
    EXPECT_EQ(f.cutoff, 0.f);
    EXPECT_FLOAT_EQ(f.omega, 6283.1855f);
    EXPECT_EQ(f.dt, 1.f);
    EXPECT_FALSE(f.highPass);
}

TEST(OnePoleFilter, CoefficientMatchesRcDiscretisation)
{
    const OnePoleFilter lp = makeFilter(false, 1000.f, 48000.f);
    // RC = 1/(2π·1000) = 1.5915e-4 and dt = 1/48000 = 2.0833e-5, so dt/(RC+dt) = 0.11575; the
    // high-pass uses RC/(RC+dt), its complement.
    EXPECT_NEAR(lp.alpha, 0.11575f, 1e-5f);
    const OnePoleFilter hp = makeFilter(true, 1000.f, 48000.f);
    EXPECT_NEAR(hp.alpha, 1.0 - 0.11575, 1e-5);
}

// The sample rate alone does not touch the coefficient; the next cutoff call does.
TEST(OnePoleFilter, SampleRateTakesEffectAtNextCutoff)
{
    OnePoleFilter f = makeFilter(false, 1000.f, 48000.f);
    const float before = f.alpha;
    f.setSampleRate(96000.f);
    EXPECT_EQ(f.alpha, before);
    f.setFrequency(1000.f);
    EXPECT_NEAR(f.alpha, rcOnePoleAlpha(1000.0, 96000.0, false), 1e-6);
}

// Measured with sines against the discrete RC response (tight) and the analog
// first-order prototype (loose; the discretisation bends it near Nyquist).
TEST(OnePoleFilter, FrequencyResponseMatchesTheory)
{
    struct Case
    {
        const char* name;
        bool highPass;
        float cutoffHz, sampleRate;
        double probeHz, analogTolDb;
    };
    // The analog tolerance grows near and above the cutoff, where the discrete response departs
    // from the analog one; the 22050 Hz case puts the cutoff at Nyquist for 44.1 kHz.
    const Case cases[] = {
        {"lp_passband", false, 1000.f, 48000.f, 100.0, 0.05},
        {"lp_at_cutoff", false, 1000.f, 48000.f, 1000.0, 0.3},
        {"lp_two_octaves_up", false, 1000.f, 48000.f, 4000.0, 1.0},
        {"lp_high_cut_module_top", false, 22050.f, 44100.f, 1000.0, 0.05},
        {"hp_at_cutoff", true, 200.f, 48000.f, 200.0, 0.1},
        {"hp_octave_down", true, 200.f, 48000.f, 100.0, 0.1},
        {"hp_stopband", true, 1000.f, 44100.f, 20.0, 0.2},
        {"hp_passband", true, 20.f, 48000.f, 2000.0, 0.05},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto [left, right] = measureGainDb(makeFilter(c.highPass, c.cutoffHz, c.sampleRate),
                                                 c.probeHz, c.sampleRate);
        const double discrete = rcOnePoleGainDb(c.cutoffHz, c.sampleRate, c.highPass, c.probeHz);
        // Both lanes must match the discrete RC response within 0.02 dB; only the left lane is
        // compared with the analog prototype.
        EXPECT_NEAR(left, discrete, 0.02);
        EXPECT_NEAR(right, discrete, 0.02);
        EXPECT_NEAR(left, analogOnePoleGainDb(c.cutoffHz, c.highPass, c.probeHz), c.analogTolDb);
    }
}

// 0 Hz is the edge of the cutoff range: the high-pass then passes everything
// unchanged and the low-pass passes nothing; neither turns into NaN.
TEST(OnePoleFilter, ZeroHertzIsFullyOpenOrClosed)
{
    OnePoleFilter hp = makeFilter(true, 0.f, 48000.f);
    OnePoleFilter lp = makeFilter(false, 0.f, 48000.f);
    const std::vector<float> in = makeSine(997.0, 48000.0, 4800, 0.8);
    for (float x : in)
    {
        AudioFrame a{{x, x + 1.f, 0.f, 0.f}};
        hp.processStereo(a);
        // The high-pass at 0 Hz has alpha 1, so it passes the sine unchanged apart from rounding.
        ASSERT_NEAR(a.lanes[0], x, 1e-6f); // zero crossings round the difference
        // The +1 offset adds DC, which must also pass exactly, so DC is not blocked at this edge.
        ASSERT_EQ(a.lanes[1], x + 1.f);
        AudioFrame b{{x, x, 0.f, 0.f}};
        lp.processStereo(b);
        // The low-pass at 0 Hz has alpha 0, so its output is exactly zero on every sample.
        ASSERT_EQ(b.lanes[0], 0.f);
    }
}

TEST(OnePoleFilter, InvalidSettingsAreIgnored)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    OnePoleFilter f = makeFilter(false, 1000.f, 48000.f);
    const float alpha = f.alpha;
    // NaN or negative cutoffs and zero, negative or NaN rates must all be dropped. Resetting to
    // 1000 Hz afterwards gives the old alpha, which proves the rate stayed at 48000.
    f.setFrequency(nan);
    f.setFrequency(-50.f);
    f.setSampleRate(0.f);
    f.setSampleRate(-48000.f);
    f.setSampleRate(nan);
    f.setFrequency(1000.f);
    EXPECT_EQ(f.alpha, alpha);
    EXPECT_EQ(f.cutoff, 1000.f);
}

TEST(OnePoleFilter, ResetHistoryForgetsThePast)
{
    // A 100 Hz low-pass fed 1000 samples of 1 holds a large history value; after resetHistory,
    // silence must come out exactly zero.
    OnePoleFilter f = makeFilter(false, 100.f, 48000.f);
    for (int i = 0; i < 1000; ++i)
    {
        AudioFrame frame{{1.f, 1.f, 0.f, 0.f}};
        f.processStereo(frame);
    }
    f.resetHistory();
    AudioFrame silence{{0.f, 0.f, 0.f, 0.f}};
    f.processStereo(silence);
    EXPECT_EQ(silence.lanes[0], 0.f);
    EXPECT_EQ(silence.lanes[1], 0.f);
}

} // namespace
