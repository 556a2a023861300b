/*
 * Checks the phase clock's defaults, and that rate and note length both update the free-running
 * and tempo increments at once. It then runs the shared PhaseClockCases typed suite on Phase
 * through Traits.
 */
#include "dsp/modulation/phase.h"

#include "tests/support/phase_clock_cases.h"

#include <gtest/gtest.h>

using Tolvek::Dsp::Modulation::Phase;

namespace
{

struct Traits
{
    using Clock = Phase;
    // make builds a clock in a given sync mode and rate reads it back; these are the hooks the
    // shared suite calls.
    static Phase make(int mode)
    {
        Phase p;
        p.setSyncMode(mode);
        return p;
    }
    static float rate(const Phase& p) { return p.rate(); }
};

} // namespace

TEST(Phase, DefaultsAreTempoSyncedEighthRate)
{
    const Phase p;
    EXPECT_EQ(p.syncMode(), Phase::TempoSync);
    EXPECT_FLOAT_EQ(p.rate(), 8.f);
    EXPECT_FLOAT_EQ(p.noteLen(), 1.f / 32.f);
    EXPECT_FLOAT_EQ(p.freeRunIncrement(), 8.f / 44100.f);
    EXPECT_NEAR(p.tempoIncrement(), 2.f * 8.f / 44100.f, 1e-9f);
}

// The engine's clock recomputes both increments whenever the rate changes, whichever setter
// changed it.
TEST(Phase, RateAndNoteLengthTakeEffectAtOnce)
{
    Phase p;
    p.setSampleRate(48000.f);
    p.setTempo(120.f);
    p.setRate(3.f);
    EXPECT_FLOAT_EQ(p.freeRunIncrement(), 3.f / 48000.f);
    EXPECT_FLOAT_EQ(p.tempoIncrement(), 2.f * 3.f / 48000.f);
    p.setNoteLen(1.f / 16.f);
    // Note length 1/16 gives rate 4, just as the default 1/32 gives 8, and both increments follow
    // immediately.
    EXPECT_FLOAT_EQ(p.rate(), 4.f);
    EXPECT_FLOAT_EQ(p.freeRunIncrement(), 4.f / 48000.f);
    EXPECT_FLOAT_EQ(p.tempoIncrement(), 2.f * 4.f / 48000.f);
}

using namespace Vantle::Test::PhaseClock;
INSTANTIATE_TYPED_TEST_SUITE_P(EnginePhase, PhaseClockCases, Traits);
