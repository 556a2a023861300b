/*
 * Checks the wavetable voice kernel at two table sizes. It tests the interpolated read, and checks
 * that the plain reference loops, the fast loops and, when built and supported, the AVX2 loops
 * give bit-identical samples and end phases for free-running and hard-synced voices. Phases are
 * uint32 fixed point, converted with toFixedPhase and toFloatPhase and stepped with advancePhase;
 * the synced paths also update a sync phase passed by reference. The silent advance must land on
 * the same pair of phases as stepping every sample, and fixed-point wrap must not drift over long
 * runs.
 */
#include "components/generator/multi_osc/voice_kernel.h"

#include "dsp/cpu_features.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

using namespace Tolvek::Components::Generator::MultiOsc;

namespace
{

// One octave table of N + 1 random entries.
std::vector<float> randomTable(int32_t size, std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-1.f, 1.f);
    // The extra entry past N lets the last interval interpolate; the ramp read near phase 1
    // depends on it.
    std::vector<float> table(static_cast<std::size_t>(size) + 1);
    for (float& x : table)
        x = value(rng);
    return table;
}

struct Voice
{
    uint32_t phase;
    uint32_t increment;
    uint32_t syncPhase;
    uint32_t syncIncrement;
    float ratio;
};

// Increments from a few cycles per second up to the 0.25 limit, sync below the audible one.
Voice randomVoice(std::mt19937& rng)
{
    // Start phases may fall anywhere in the masked fixed-point range.
    std::uniform_int_distribution<uint32_t> phase(0, kPhaseMask);
    std::uniform_real_distribution<float> sync(1e-4f, 0.25f);
    std::uniform_real_distribution<float> ratio(1.f, 16.f);
    const float syncIncrement = sync(rng);
    // The audible increment is a random multiple of the sync increment, capped at 0.25 cycle per
    // sample. The ratio is recomputed from the capped value so it matches the increments actually
    // passed.
    float increment = syncIncrement * ratio(rng);
    if (increment > 0.25f) increment = 0.25f;
    return {phase(rng), toFixedPhase(increment), phase(rng), toFixedPhase(syncIncrement),
            increment / syncIncrement};
}

// The lengths include the empty run, single samples, values either side of 4 and 8, and a long odd
// run. Any grouping of samples inside a path is thus checked on exact multiples and on leftovers.
constexpr std::array<int32_t, 11> kRunLengths{0, 1, 3, 4, 5, 8, 9, 15, 31, 64, 333};

template <int Bits>
void expectFreeRunningPathsAgree()
{
    using Kernel = VoiceKernel<Bits>;
    // Seeding from Bits keeps each size's trials repeatable and different from the other size's.
    std::mt19937 rng(Bits);
    const std::vector<float> table = randomTable(Kernel::kTableSize, rng);
    for (int32_t n : kRunLengths)
    {
        for (int trial = 0; trial < 20; ++trial)
        {
            SCOPED_TRACE(testing::Message() << "bits " << Bits << " n " << n << " trial " << trial);
            const Voice v = randomVoice(rng);
            // Outputs start at 0.25 rather than 0, so the comparison also covers how each path
            // combines its samples with what the buffers already hold.
            std::vector<float> fast0(static_cast<std::size_t>(n), 0.25f), fast1 = fast0;
            std::vector<float> ref0 = fast0, ref1 = fast0;
            const uint32_t fastPhase = Kernel::add(table.data(), v.phase, v.increment, 0.3f, -0.7f,
                                                   fast0.data(), fast1.data(), n);
            const uint32_t refPhase = Kernel::addPlain(table.data(), v.phase, v.increment, 0.3f,
                                                       -0.7f, ref0.data(), ref1.data(), n);
            // EXPECT_EQ on float vectors demands exact equality: the fast path must round as the
            // reference does, not merely come close.
            EXPECT_EQ(fastPhase, refPhase);
            EXPECT_EQ(fast0, ref0);
            EXPECT_EQ(fast1, ref1);
#if VANTLE_MULTI_OSC_AVX2
            // This branch is compiled only under the build flag and runs only where the CPU
            // reports AVX2. Elsewhere just the two portable paths are compared.
            if (Tolvek::Dsp::hasAvx2())
            {
                std::vector<float> wide0(static_cast<std::size_t>(n), 0.25f), wide1 = wide0;
                const uint32_t widePhase = Kernel::addWide(table.data(), v.phase, v.increment, 0.3f,
                                                           -0.7f, wide0.data(), wide1.data(), n);
                EXPECT_EQ(widePhase, refPhase);
                EXPECT_EQ(wide0, ref0);
                EXPECT_EQ(wide1, ref1);
            }
#endif
        }
    }
}

template <int Bits>
void expectSyncedPathsAgree()
{
    using Kernel = VoiceKernel<Bits>;
    // The offset seed keeps the synced trials apart from the free-running ones.
    std::mt19937 rng(100 + Bits);
    const std::vector<float> table = randomTable(Kernel::kTableSize, rng);
    for (int32_t n : kRunLengths)
    {
        for (int trial = 0; trial < 20; ++trial)
        {
            SCOPED_TRACE(testing::Message() << "bits " << Bits << " n " << n << " trial " << trial);
            const Voice v = randomVoice(rng);
            std::vector<float> fast0(static_cast<std::size_t>(n), 0.25f), fast1 = fast0;
            std::vector<float> ref0 = fast0, ref1 = fast0;
            // The synced paths return their phases through references, so each path gets its own
            // copy of both starting phases.
            uint32_t fastPhase = v.phase, fastSync = v.syncPhase;
            uint32_t refPhase = v.phase, refSync = v.syncPhase;
            Kernel::addSynced(table.data(), fastPhase, v.increment, fastSync, v.syncIncrement,
                              v.ratio, 0.3f, -0.7f, fast0.data(), fast1.data(), n);
            Kernel::addSyncedPlain(table.data(), refPhase, v.increment, refSync, v.syncIncrement,
                                   v.ratio, 0.3f, -0.7f, ref0.data(), ref1.data(), n);
            EXPECT_EQ(fastPhase, refPhase);
            EXPECT_EQ(fastSync, refSync);
            EXPECT_EQ(fast0, ref0);
            EXPECT_EQ(fast1, ref1);
#if VANTLE_MULTI_OSC_AVX2
            if (Tolvek::Dsp::hasAvx2())
            {
                std::vector<float> wide0(static_cast<std::size_t>(n), 0.25f), wide1 = wide0;
                uint32_t widePhase = v.phase, wideSync = v.syncPhase;
                Kernel::addSyncedWide(table.data(), widePhase, v.increment, wideSync,
                                      v.syncIncrement, v.ratio, 0.3f, -0.7f, wide0.data(),
                                      wide1.data(), n);
                EXPECT_EQ(widePhase, refPhase);
                EXPECT_EQ(wideSync, refSync);
                EXPECT_EQ(wide0, ref0);
                EXPECT_EQ(wide1, ref1);
            }
#endif

            // A silent voice lands on the same phases without stepping through the run.
            uint32_t silentPhase = v.phase, silentSync = v.syncPhase;
            // The silent advance takes no table and no buffers, yet must reach the phases the
            // reference reached by rendering.
            Kernel::advanceSynced(silentPhase, v.increment, silentSync, v.syncIncrement, v.ratio,
                                  n);
            EXPECT_EQ(silentPhase, refPhase);
            EXPECT_EQ(silentSync, refSync);
        }
    }
}

} // namespace

TEST(VoiceKernel, ReadInterpolatesLinearlyBetweenEntries)
{
    // On a ramp table (entry k = k) the read is phase * N: index plus exact fraction.
    for (const int32_t size : {VoiceKernel<12>::kTableSize, VoiceKernel<13>::kTableSize})
    {
        std::vector<float> ramp(static_cast<std::size_t>(size) + 1);
        for (std::size_t k = 0; k < ramp.size(); ++k)
            ramp[k] = static_cast<float>(k);
        for (const float phase : {0.f, 0.25f, 0.1234567f, 0.5f + 1.f / 16384.f, 0.99999f})
        {
            SCOPED_TRACE(testing::Message() << "N " << size << " phase " << phase);
            const uint32_t fixed = toFixedPhase(phase);
            // The expected value comes from the fixed phase, not the float input, so rounding
            // inside toFixedPhase does not count against the read.
            const float expected = toFloatPhase(fixed) * static_cast<float>(size);
            // The 4096-entry size belongs to VoiceKernel<12>, so the size picks which kernel reads
            // the ramp.
            const float read = size == 4096 ? VoiceKernel<12>::read(ramp.data(), fixed)
                                            : VoiceKernel<13>::read(ramp.data(), fixed);
            EXPECT_FLOAT_EQ(read, expected);
        }
    }
}

TEST(VoiceKernel, FreeRunningFastPathMatchesReferenceLoop)
{
    expectFreeRunningPathsAgree<12>();
    expectFreeRunningPathsAgree<13>();
}

TEST(VoiceKernel, SyncedFastPathAndSilentAdvanceMatchReferenceLoop)
{
    expectSyncedPathsAgree<12>();
    expectSyncedPathsAgree<13>();
}

TEST(VoiceKernel, SyncRestartKeepsTheSubSamplePosition)
{
    // Sync phase 0.9 + 0.15 wraps to 0.05 mid-step: the audible phase restarts at
    // 0.05 * ratio, not at 0.
    using Kernel = VoiceKernel<12>;
    // An all-zero table: only the phases are under test here.
    const std::vector<float> table(4097, 0.f);
    uint32_t phase = toFixedPhase(0.3f);
    uint32_t sync = toFixedPhase(0.9f);
    const uint32_t syncIncrement = toFixedPhase(0.15f);
    // The sync phase goes 0.9 + 0.15 = 1.05 and wraps at 0.05, a third of a step past the wrap.
    // The audible phase restarts at 0.05 * 4/3, about 0.0667, rather than at 0 or at 0.3 + 0.2.
    Kernel::syncedStep(table.data(), phase, toFixedPhase(0.2f), sync, syncIncrement, 4.f / 3.f);
    EXPECT_NEAR(toFloatPhase(sync), 0.05, 1e-6);
    EXPECT_NEAR(toFloatPhase(phase), 0.05 * 4.0 / 3.0, 1e-6);
}

TEST(FixedPhase, WrapIsExactOverLongRuns)
{
    // 1/1024 cycle per sample returns exactly to its start every 1024 samples, however long
    // the note: no drift accumulates.
    const uint32_t increment = toFixedPhase(1.f / 1024.f);
    const uint32_t start = toFixedPhase(0.178f);
    uint32_t phase = start;
    for (int i = 0; i < 1024 * 1000; ++i)
        phase = advancePhase(phase, increment, 1);
    EXPECT_EQ(phase, start);
    // One call covering 3000 whole cycles must land on the start as well, matching the
    // step-by-step loop.
    EXPECT_EQ(advancePhase(start, increment, 1024u * 3000u), start);
}
