/*
 * Tests the defaults of tessel::Phase, which setters recompute its per-sample factors, and the
 * rejection of non-positive note lengths. It then runs the shared PhaseClock typed cases through
 * the Traits adapter.
 */
#include "dsplib/tessel/src/modulation/phase.h"

#include "tests/support/phase_clock_cases.h"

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

TEST(Phase, OnlySampleRateAndTempoRecomputeTheFactors)
{
    Phase p;
    p.setSampleRate(48000.f);
    const float freeFactor = p.freeRunFactor;
    // freeRunFactor is rate over sample rate: 0.1/48000. At the default 120 BPM, the tempo-synced
    // factor is twice that.
    EXPECT_FLOAT_EQ(freeFactor, 0.1f / 48000.f);
    EXPECT_FLOAT_EQ(p.tempoSyncedFactor, 2.f * freeFactor);

    p.setNoteLen(0.25f);
    p.setRate(3.f);
    // setNoteLen and setRate only store values; the factor stays at 0.1/48000 until setSampleRate
    // picks up the rate of 3.
    EXPECT_EQ(p.freeRunFactor, freeFactor);

    p.setTempo(60.f);
    // At 60 BPM the tempo-synced factor halves to equal the free-run one, so it scales with tempo.
    EXPECT_FLOAT_EQ(p.tempoSyncedFactor, freeFactor);
    p.setSampleRate(48000.f);
    EXPECT_FLOAT_EQ(p.freeRunFactor, 3.f / 48000.f);
}

// A length that is not positive would have stopped the process; it is refused
// and reported instead.
TEST(Phase, NonPositiveNoteLengthIsReported)
{
    Phase p = projectPhase(0.0625f);
    // setNoteLen returns false for 0 and for NaN.
    EXPECT_FALSE(p.setNoteLen(0.f));
    EXPECT_FALSE(p.setNoteLen(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(p.setNoteLen(0.25f));
}

// Lets the shared clock cases build a Phase in a sync mode given as an int and read back its rate
// field.
struct Traits
{
    using Clock = Phase;
    static Phase make(int mode)
    {
        Phase p;
        p.setSyncMode(static_cast<SyncMode>(mode));
        return p;
    }
    static float rate(const Phase& p) { return p.rate; }
};

using namespace Vantle::Test::PhaseClock;
INSTANTIATE_TYPED_TEST_SUITE_P(TesselPhase, PhaseClockCases, Traits);

} // namespace
