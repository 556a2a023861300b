#include "dsp/modulation/phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Tolvek::Dsp::Modulation::Phase;

TEST(Phase, DefaultsAreTempoSyncedEighthRate)
{
    const Phase p;
    EXPECT_EQ(p.syncMode(), Phase::TempoSync);
    EXPECT_FLOAT_EQ(p.rate(), 8.f);
    EXPECT_FLOAT_EQ(p.noteLen(), 1.f / 32.f);
    EXPECT_FLOAT_EQ(p.freeRunIncrement(), 8.f / 44100.f);
    EXPECT_NEAR(p.tempoIncrement(), 2.f * 8.f / 44100.f, 1e-9f);
}

TEST(Phase, TempoSyncWrapsOncePerCycle)
{
    // 120 BPM, 2 cycles per quarter note at 48 kHz: 4 cycles a second, one per 12000 samples.
    Phase p;
    p.setSampleRate(48000.f);
    p.setTempo(120.f);
    p.setRate(2.f);
    p.setSyncMode(Phase::TempoSync);
    float phase = 0.f;
    std::vector<int> wraps;
    for (int i = 1; i <= 48010; ++i)
        if (p.advance(phase, 1)) wraps.push_back(i);
    // f32 accumulation costs each cycle a sample or two.
    ASSERT_EQ(wraps.size(), 4u);
    int previous = 0;
    for (int wrap : wraps)
    {
        EXPECT_NEAR(wrap - previous, 12000, 2);
        previous = wrap;
    }

    float block = 0.f;
    EXPECT_TRUE(p.advance(block, 12000));
    EXPECT_LT(block, 1e-3f);
}

TEST(Phase, FreeRunningFollowsTheRateInHz)
{
    Phase p;
    p.setSyncMode(Phase::FreeRunning);
    p.setSampleRate(1000.f);
    p.setRate(5.f);
    float phase = 0.f;
    int wraps = 0;
    for (int i = 0; i < 100; ++i)
        wraps += p.advance(phase, 10) ? 1 : 0;
    EXPECT_EQ(wraps, 5);
}

TEST(Phase, ProjectSyncReadsThePositionInTheCycle)
{
    Phase p;
    p.setSyncMode(Phase::ProjectSync);
    p.setNoteLen(0.25f);
    EXPECT_FLOAT_EQ(p.rate(), 1.f);
    float phase = 0.f;
    p.setProjectTime(5.5);
    EXPECT_FALSE(p.advance(phase, 64));
    EXPECT_FLOAT_EQ(phase, 0.5f);
    p.setProjectTime(6.2);
    EXPECT_TRUE(p.advance(phase, 64)) << "crossing a cycle start wraps";
    EXPECT_NEAR(phase, 0.2f, 1e-5f);
    p.setProjectTime(6.1);
    EXPECT_TRUE(p.advance(phase, 64)) << "moving backwards inside the cycle wraps too";
    EXPECT_NEAR(phase, 0.1f, 1e-5f);
}

TEST(Phase, OneShotHoldsAtOne)
{
    Phase p;
    p.setSyncMode(Phase::FreeRunning);
    p.setSampleRate(100.f);
    p.setRate(1.f);
    float phase = 0.f;
    EXPECT_FALSE(p.advanceOneShot(phase, 60));
    EXPECT_TRUE(p.advanceOneShot(phase, 60));
    EXPECT_FLOAT_EQ(phase, 1.f);
    EXPECT_TRUE(p.advanceOneShot(phase, 60));
    EXPECT_FLOAT_EQ(phase, 1.f);

    Phase project;
    project.setSyncMode(Phase::ProjectSync);
    project.setNoteLen(0.25f);
    float shot = 0.f;
    project.setProjectTime(0.7);
    EXPECT_FALSE(project.advanceOneShot(shot, 1));
    project.setProjectTime(1.1);
    EXPECT_TRUE(project.advanceOneShot(shot, 1));
    EXPECT_FLOAT_EQ(shot, 1.f);
}

TEST(Phase, NoteLengthSetsTheRateAndIgnoresNonPositiveLengths)
{
    Phase p;
    EXPECT_FLOAT_EQ(Phase::noteLenToRate(1.f / 16.f), 4.f);
    p.setSampleRate(48000.f);
    p.setNoteLen(1.f / 16.f);
    EXPECT_FLOAT_EQ(p.rate(), 4.f);
    EXPECT_FLOAT_EQ(p.freeRunIncrement(), 4.f / 48000.f);
    p.setNoteLen(0.f);
    p.setNoteLen(-1.f);
    EXPECT_FLOAT_EQ(p.noteLen(), 1.f / 16.f);
    EXPECT_FLOAT_EQ(p.rate(), 4.f);
    p.setProjectTime(3.3);
    EXPECT_TRUE(std::isfinite(p.projectTime()));
}

TEST(Phase, UnknownModesOnlyWrap)
{
    Phase p;
    p.setSyncMode(7);
    float phase = 1.25f;
    EXPECT_TRUE(p.advance(phase, 100));
    EXPECT_FLOAT_EQ(phase, 0.25f);
    EXPECT_FALSE(p.advance(phase, 100));
    EXPECT_FLOAT_EQ(phase, 0.25f);
}
