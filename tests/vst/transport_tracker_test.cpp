// The musical clock: follows the host's position, runs on its own between
// changes, and recomputes its rate from tempo and sample rate.

#include "vst/transport_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using VstImpl::TransportTracker;

TEST(TransportTracker, StartsAt120BpmAnd44100Hz)
{
    const TransportTracker tracker;
    EXPECT_EQ(tracker.getPosition(), 0.0);
    EXPECT_EQ(tracker.getTempo(), 120.0);
    EXPECT_EQ(tracker.getSampleRate(), 44100.0);
    EXPECT_NEAR(tracker.getQuartersPerSample(), 4.5351473922902495e-05, 1e-18);
}

TEST(TransportTracker, RunsOnWhileTheHostRepeatsItsPositionAndJumpsWhenItChanges)
{
    TransportTracker tracker;
    tracker.setSampleRate(48000.0);
    const double quarter = 120.0 / (48000.0 * 60.0);

    tracker.sync(8.0, 120.0);
    EXPECT_EQ(tracker.getPosition(), 8.0);
    tracker.advance(32);
    tracker.advance(32);
    EXPECT_DOUBLE_EQ(tracker.getPosition(), 8.0 + 64 * quarter);

    tracker.sync(8.0, 120.0);
    EXPECT_DOUBLE_EQ(tracker.getPosition(), 8.0 + 64 * quarter);

    tracker.sync(2.0, 120.0);
    EXPECT_EQ(tracker.getPosition(), 2.0);
}

TEST(TransportTracker, TempoAndSampleRateSetTheRate)
{
    TransportTracker tracker;
    tracker.sync(0.0, 90.0);
    EXPECT_DOUBLE_EQ(tracker.getQuartersPerSample(), 90.0 / (44100.0 * 60.0));
    tracker.setSampleRate(96000.0);
    EXPECT_DOUBLE_EQ(tracker.getQuartersPerSample(), 90.0 / (96000.0 * 60.0));
    // One second of samples is tempo / 60 quarter notes.
    tracker.advance(96000);
    EXPECT_NEAR(tracker.getPosition(), 1.5, 1e-12);

    for (double bad : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()})
    {
        tracker.setSampleRate(bad);
        EXPECT_EQ(tracker.getSampleRate(), 96000.0);
    }
}

TEST(TransportTracker, NanPositionCountsAsAChangeSoTheClockRecovers)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    TransportTracker tracker;
    tracker.sync(nan, 120.0);
    EXPECT_TRUE(std::isnan(tracker.getPosition()));
    tracker.sync(4.0, 120.0);
    EXPECT_EQ(tracker.getPosition(), 4.0);
    tracker.advance(44100);
    EXPECT_NEAR(tracker.getPosition(), 6.0, 1e-12);
}

// Advanced by such a tempo the position would turn NaN or infinite and stay so while the host's
// stands still; the last tempo taken carries on. Zero and negative tempos are numbers and taken.
TEST(TransportTracker, TempoThatIsNoSinglePrecisionNumberIsNotTaken)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300, -1e39})
    {
        SCOPED_TRACE(bad);
        TransportTracker tracker;
        tracker.sync(4.0, 90.0);
        tracker.sync(4.0, bad);
        EXPECT_EQ(tracker.getTempo(), 90.0);
        tracker.advance(44100);
        EXPECT_NEAR(tracker.getPosition(), 5.5, 1e-12);
    }
    for (double taken : {0.0, -120.0, 3.0e38})
    {
        SCOPED_TRACE(taken);
        TransportTracker tracker;
        tracker.sync(0.0, taken);
        EXPECT_EQ(tracker.getTempo(), taken);
    }
}
