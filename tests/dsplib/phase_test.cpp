#include "dsplib/tessel/src/modulation/phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{

using tessel::Phase;
using tessel::SyncMode;

Phase projectPhase(float noteLen)
{
    Phase p;
    p.setNoteLen(noteLen);
    p.setSyncMode(SyncMode::ProjectSync);
    return p;
}

TEST(Phase, ConstructsProjectSyncedAtAThirtySecond)
{
    const Phase p;
    EXPECT_EQ(p.freeRunFactor, 0.f);
    EXPECT_EQ(p.noteLen(), 0.03125f);
    EXPECT_EQ(p.projectTime, 0.f);
    EXPECT_EQ(p.rate, 0.1f);
    EXPECT_EQ(p.sampleRateRecip, 1.f / 48000.f);
    EXPECT_EQ(p.tempo, 120.f);
    EXPECT_EQ(p.tempoSyncedFactor, 0.f);
    EXPECT_EQ(p.syncMode, SyncMode::ProjectSync);
}

// A quarter-note cycle (note length 0.25, rate 1 per quarter): the phase is the
// position within the current quarter note and wraps when it falls back.
TEST(Phase, ProjectSyncFollowsTheHostPosition)
{
    Phase p = projectPhase(0.25f);
    EXPECT_EQ(p.rate, 1.f);
    struct Step
    {
        double ppq;
        float expectPhase;
        bool expectWrap;
    };
    const Step steps[] = {{5.5, 0.5f, false},
                          {5.75, 0.75f, false},
                          {6.25, 0.25f, true},
                          {6.25, 0.25f, false},
                          {1000000.5, 0.5f, false}};
    float phase = 0.f;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.ppq);
        p.setProjectTime(s.ppq);
        EXPECT_EQ(p.advance(phase, 1), s.expectWrap);
        EXPECT_FLOAT_EQ(phase, s.expectPhase);
    }
}

TEST(Phase, OneShotHoldsAtOneAfterTheCycleEnds)
{
    Phase p = projectPhase(0.25f);
    float phase = 0.f;
    p.setProjectTime(5.5);
    EXPECT_FALSE(p.advanceOneShot(phase, 1));
    EXPECT_FLOAT_EQ(phase, 0.5f);
    p.setProjectTime(6.25);
    EXPECT_TRUE(p.advanceOneShot(phase, 1));
    EXPECT_EQ(phase, 1.f);
    for (double ppq : {6.5, 6.9, 7.1})
    {
        p.setProjectTime(ppq);
        EXPECT_TRUE(p.advanceOneShot(phase, 1));
        EXPECT_EQ(phase, 1.f);
    }
}

// Free and tempo-synced clocks: measured as the number of samples between two
// wraps, one sample at a time.
TEST(Phase, FreeAndTempoSyncedPeriods)
{
    struct Case
    {
        const char* name;
        SyncMode mode;
        float rate, tempo, sampleRate;
        double expectSamples;
    };
    const Case cases[] = {
        {"free_2hz_48k", SyncMode::FreeRunning, 2.f, 120.f, 48000.f, 24000.0},
        {"free_5hz_44k", SyncMode::FreeRunning, 5.f, 120.f, 44100.f, 8820.0},
        {"quarter_at_120", SyncMode::TempoSync, 1.f, 120.f, 48000.f, 24000.0},
        {"eighth_at_90", SyncMode::TempoSync, 2.f, 90.f, 44100.f, 14700.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Phase p;
        p.setSyncMode(c.mode);
        p.setRate(c.rate);
        p.setSampleRate(c.sampleRate);
        p.setTempo(c.tempo);
        float phase = 0.f;
        std::int64_t wraps[2] = {-1, -1};
        int found = 0;
        for (std::int64_t n = 1; found < 2 && n < 10 * static_cast<std::int64_t>(c.expectSamples);
             ++n)
            if (p.advance(phase, 1)) wraps[found++] = n;
        ASSERT_EQ(found, 2);
        EXPECT_NEAR(static_cast<double>(wraps[1] - wraps[0]), c.expectSamples,
                    1e-3 * c.expectSamples);
    }
}

TEST(Phase, AdvanceBySeveralSamplesAndOneShotStopsAtOne)
{
    Phase p;
    p.setSyncMode(SyncMode::FreeRunning);
    p.setRate(1.f);
    p.setSampleRate(1000.f);
    float phase = 0.f;
    EXPECT_FALSE(p.advance(phase, 600));
    EXPECT_NEAR(phase, 0.6f, 1e-5f);
    EXPECT_TRUE(p.advance(phase, 600));
    EXPECT_NEAR(phase, 0.2f, 1e-5f);

    float once = 0.f;
    EXPECT_FALSE(p.advanceOneShot(once, 900));
    EXPECT_TRUE(p.advanceOneShot(once, 900));
    EXPECT_EQ(once, 1.f);
}

TEST(Phase, OnlySampleRateAndTempoRecomputeTheFactors)
{
    Phase p;
    p.setSampleRate(48000.f);
    const float freeFactor = p.freeRunFactor;
    EXPECT_FLOAT_EQ(freeFactor, 0.1f / 48000.f);
    EXPECT_FLOAT_EQ(p.tempoSyncedFactor, 2.f * freeFactor);

    p.setNoteLen(0.25f);
    p.setRate(3.f);
    EXPECT_EQ(p.freeRunFactor, freeFactor);

    p.setTempo(60.f);
    EXPECT_FLOAT_EQ(p.tempoSyncedFactor, freeFactor);
    p.setSampleRate(48000.f);
    EXPECT_FLOAT_EQ(p.freeRunFactor, 3.f / 48000.f);
}

// A length that is not positive would have stopped the process; it now leaves
// the clock as it was.
TEST(Phase, NonPositiveNoteLengthIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {0.f, -0.25f, nan, -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(bad);
        Phase p = projectPhase(0.0625f);
        EXPECT_FALSE(p.setNoteLen(bad));
        EXPECT_EQ(p.noteLen(), 0.0625f);
        EXPECT_EQ(p.rate, 4.f);
        EXPECT_EQ(Phase::noteLenToRate(bad), 0.f);
    }
    EXPECT_EQ(Phase::noteLenToRate(0.25f), 1.f);
    EXPECT_EQ(Phase::noteLenToRate(0.03125f), 8.f);
}

} // namespace
