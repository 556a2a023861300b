#pragma once

// Cases both phase clocks must pass: the engine's Tolvek::Dsp::Modulation::Phase and the flat
// library's own tessel::Phase, which is kept apart so the library stands alone. Each test
// folder instantiates PhaseClockCases with a Traits type for its clock:
//   using Clock; static Clock make(int mode); static float rate(const Clock&);
// with mode 0 free running, 1 tempo synced, 2 project synced.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Vantle::Test::PhaseClock
{

struct RateCase
{
    const char* name;
    float noteLen;
    float cyclesPerQuarter;
};

// Cycles per quarter note = 0.25 / whole-note length; a length that is not > 0 gives a clock
// that stands still instead of an infinite rate.
inline const RateCase kNoteLenRates[] = {
    {"whole", 1.f, 0.25f},
    {"quarter", 0.25f, 1.f},
    {"sixteenth", 0.0625f, 4.f},
    {"thirty_second", 0.03125f, 8.f},
    {"dotted_eighth", 0.1875f, 4.f / 3.f},
    {"zero", 0.f, 0.f},
    {"negative", -0.25f, 0.f},
    {"nan", std::numeric_limits<float>::quiet_NaN(), 0.f},
    {"minus_infinity", -std::numeric_limits<float>::infinity(), 0.f},
};

template <class Traits>
void expectNoteLenRates()
{
    for (const RateCase& c : kNoteLenRates)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Traits::Clock::noteLenToRate(c.noteLen), c.cyclesPerQuarter);
    }
}

// A length that is not > 0 leaves the clock as it was.
template <class Traits>
void expectBadNoteLengthsIgnored()
{
    for (const RateCase& c : kNoteLenRates)
    {
        if (c.noteLen > 0.f) continue;
        SCOPED_TRACE(c.name);
        auto clock = Traits::make(2);
        clock.setNoteLen(0.0625f);
        clock.setNoteLen(c.noteLen);
        EXPECT_EQ(clock.noteLen(), 0.0625f);
        EXPECT_EQ(Traits::rate(clock), 4.f);
    }
}

struct ProjectStep
{
    double ppq;
    float phase;
    bool wrapped;
};

// A quarter-note cycle (note length 0.25, one cycle per quarter): the phase is the position
// within the current quarter note and wraps whenever it falls back.
inline const ProjectStep kQuarterCycle[] = {
    {5.5, 0.5f, false},       {5.75, 0.75f, false},  {6.25, 0.25f, true},
    {6.25, 0.25f, false},     {6.125, 0.125f, true}, // backwards inside the cycle
    {1000000.5, 0.5f, false},
};

template <class Traits>
void expectProjectSync()
{
    auto clock = Traits::make(2);
    clock.setNoteLen(0.25f);
    EXPECT_EQ(Traits::rate(clock), 1.f);
    float phase = 0.f;
    for (const ProjectStep& s : kQuarterCycle)
    {
        SCOPED_TRACE(s.ppq);
        clock.setProjectTime(s.ppq);
        EXPECT_EQ(clock.advance(phase, 64), s.wrapped);
        EXPECT_FLOAT_EQ(phase, s.phase);
    }

    float shot = 0.f;
    clock.setProjectTime(5.5);
    EXPECT_FALSE(clock.advanceOneShot(shot, 1));
    EXPECT_FLOAT_EQ(shot, 0.5f);
    for (double ppq : {6.25, 6.5, 7.1})
    {
        clock.setProjectTime(ppq);
        EXPECT_TRUE(clock.advanceOneShot(shot, 1)) << ppq;
        EXPECT_EQ(shot, 1.f) << "holds at 1 once the cycle ended";
    }
}

struct PeriodCase
{
    const char* name;
    int mode;
    float rate;
    float bpm;
    float sampleRate;
    double samplesPerCycle;
};

// Cycle lengths from the rate: fs / rate free running, fs * 60 / (bpm * rate) tempo synced.
inline const PeriodCase kPeriods[] = {
    {"free_2hz_48k", 0, 2.f, 120.f, 48000.f, 24000.0},
    {"free_5hz_44k", 0, 5.f, 120.f, 44100.f, 8820.0},
    {"quarter_at_120", 1, 1.f, 120.f, 48000.f, 24000.0},
    {"eighth_at_90", 1, 2.f, 90.f, 44100.f, 14700.0},
    {"two_per_quarter_at_120", 1, 2.f, 120.f, 48000.f, 12000.0},
};

// The rate is set before the sample rate and the tempo: the order every caller uses.
template <class Traits>
void expectPeriods()
{
    for (const PeriodCase& c : kPeriods)
    {
        SCOPED_TRACE(c.name);
        auto clock = Traits::make(c.mode);
        clock.setRate(c.rate);
        clock.setSampleRate(c.sampleRate);
        clock.setTempo(c.bpm);
        float phase = 0.f;
        int64_t wraps[2] = {-1, -1};
        int found = 0;
        const auto limit = static_cast<int64_t>(3.0 * c.samplesPerCycle);
        for (int64_t n = 1; found < 2 && n < limit; ++n)
            if (clock.advance(phase, 1)) wraps[found++] = n;
        ASSERT_EQ(found, 2);
        // f32 accumulation costs a cycle a sample or two.
        EXPECT_NEAR(static_cast<double>(wraps[1] - wraps[0]), c.samplesPerCycle, 2.0);

        float block = 0.f;
        EXPECT_FALSE(clock.advance(block, static_cast<int32_t>(c.samplesPerCycle / 2)));
        EXPECT_NEAR(block, 0.5f, 1e-3f);
        float once = 0.f;
        EXPECT_FALSE(clock.advanceOneShot(once, static_cast<int32_t>(c.samplesPerCycle * 0.9)));
        EXPECT_TRUE(clock.advanceOneShot(once, static_cast<int32_t>(c.samplesPerCycle * 0.9)));
        EXPECT_EQ(once, 1.f);
    }
}

// A mode outside the three does not move the phase; it only wraps it.
template <class Traits>
void expectUnknownModeOnlyWraps()
{
    auto clock = Traits::make(7);
    clock.setRate(5.f);
    clock.setSampleRate(1000.f);
    float phase = 1.25f;
    EXPECT_TRUE(clock.advance(phase, 100));
    EXPECT_FLOAT_EQ(phase, 0.25f);
    EXPECT_FALSE(clock.advance(phase, 100));
    EXPECT_FLOAT_EQ(phase, 0.25f);
    float shot = 0.5f;
    EXPECT_FALSE(clock.advanceOneShot(shot, 100));
    EXPECT_FLOAT_EQ(shot, 0.5f);
}

template <class Traits>
class PhaseClockCases : public ::testing::Test
{
};

TYPED_TEST_SUITE_P(PhaseClockCases);

TYPED_TEST_P(PhaseClockCases, NoteLengthToRate)
{
    expectNoteLenRates<TypeParam>();
}

TYPED_TEST_P(PhaseClockCases, BadNoteLengthsLeaveTheClockAlone)
{
    expectBadNoteLengthsIgnored<TypeParam>();
}

TYPED_TEST_P(PhaseClockCases, ProjectSyncFollowsTheHostPosition)
{
    expectProjectSync<TypeParam>();
}

TYPED_TEST_P(PhaseClockCases, FreeAndTempoSyncedPeriods)
{
    expectPeriods<TypeParam>();
}

TYPED_TEST_P(PhaseClockCases, UnknownModesOnlyWrap)
{
    expectUnknownModeOnlyWraps<TypeParam>();
}

REGISTER_TYPED_TEST_SUITE_P(PhaseClockCases, NoteLengthToRate, BadNoteLengthsLeaveTheClockAlone,
                            ProjectSyncFollowsTheHostPosition, FreeAndTempoSyncedPeriods,
                            UnknownModesOnlyWrap);

} // namespace Vantle::Test::PhaseClock
