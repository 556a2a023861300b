/*
 * Tests analyseSignal against a sine with known answers, then holds the built-in demo score,
 * rendered at 44.1 and 96 kHz through EngineRunner with two seconds of tail, to a level window
 * with no clicks on either channel.
 */
#include "tools/engine/signal_report.h"

#include "tools/engine/demo_score.h"
#include "tools/engine/engine_runner.h"
#include "tools/engine/score.h"

#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace Vantle::Tools;
using Vantle::Test::makeSine;
} // namespace

TEST(SignalReport, MeasuresLevelAndFindsAStepInATone)
{
    constexpr double kRate = 48000.0;
    auto x = makeSine(440.0, kRate, static_cast<std::size_t>(kRate), 0.5);
    const SignalReport clean = analyseSignal(x, kRate);
    // A 0.5 peak is about -6.02 dB, and a sine's RMS is its peak over the square root of two:
    // 0.354, about -9.03 dB.
    EXPECT_NEAR(clean.peakDb, 20.0 * std::log10(0.5), 0.01);
    EXPECT_NEAR(clean.rmsDb, 20.0 * std::log10(0.5 / std::sqrt(2.0)), 0.01);
    EXPECT_EQ(clean.overFullScale, 0);
    EXPECT_EQ(clean.nonFinite, 0);
    EXPECT_TRUE(clean.clickSeconds.empty());

    // A 0.1 step half-way, a NaN and a sample over full scale.
    for (std::size_t n = 24000; n < x.size(); ++n)
        x[n] += 0.1f;
    x[100] = std::nanf("");
    x[200] = 1.5f;
    // The step starts at sample 24000, which is 0.5 s at 48 kHz and where the one click is
    // expected; the NaN and the 1.5 sample should only be counted, not reported as clicks.
    const SignalReport damaged = analyseSignal(x, kRate);
    EXPECT_EQ(damaged.nonFinite, 1);
    // Only x[200] is over full scale, because the step lifts the 0.5 peak to 0.6 at most.
    EXPECT_EQ(damaged.overFullScale, 1);
    ASSERT_EQ(damaged.clickSeconds.size(), 1u);
    EXPECT_NEAR(damaged.clickSeconds[0], 0.5, 0.001);
}

// The phrase vantle-engine-render plays by default must be worth hearing: neither clipped
// nor faint, and free of clicks.
TEST(SignalReport, DemoPhraseIsCleanAtLowAndHighRates)
{
    for (double rate : {44100.0, 96000.0})
    {
        SCOPED_TRACE(rate);
        auto parsed = parseScore(kDemoScore, rate);
        ASSERT_TRUE(parsed.ok()) << parsed.errorLine << ": " << parsed.error;
        // Two seconds past the last event, 88200 frames at 44.1 kHz, so the release tails are
        // measured too.
        const auto frames = parsed.score.lastFrame + static_cast<int64_t>(2.0 * rate);
        EngineRunner runner(rate);
        runner.setScore(std::move(parsed.score.events));
        std::vector<float> left(static_cast<std::size_t>(frames));
        std::vector<float> right(left.size());
        runner.render(left.data(), right.data(), frames);
        for (const auto* channel : {&left, &right})
        {
            const SignalReport r = analyseSignal(*channel, rate);
            EXPECT_EQ(r.nonFinite, 0);
            EXPECT_LT(r.peakDb, -1.0);
            EXPECT_GT(r.peakDb, -12.0);
            EXPECT_GT(r.rmsDb, -24.0);
            // gtest builds this message only when the expectation fails, so clickSeconds[0] is
            // read only when the list has an entry.
            EXPECT_TRUE(r.clickSeconds.empty())
                << r.clickSeconds.size() << " click suspects, the first at " << r.clickSeconds[0]
                << " s";
        }
    }
}
