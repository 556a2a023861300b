#include "dsp/filter/biquad_cascade.h"

#include "tests/dsp/kernel_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

using namespace Tolvek::Dsp::Filter;
using Vantle::Test::laneGainDb;

namespace
{

constexpr double kFs = 88200.0;
constexpr double kCutoffHz = 1000.0;

BiquadCascade<2> makeBiquad(int32_t type, float resonance, double fs = kFs)
{
    BiquadCascade<2> f;
    f.setSampleRate(static_cast<float>(fs));
    f.setType(type);
    f.setCutoff(static_cast<float>(kCutoffHz));
    f.setResonance(resonance);
    return f;
}

// Second-order analog low-pass 1/(s^2 + s/Q + 1) at the prewarped frequency of probeHz.
double analogLowPassDb(double probeHz, double q)
{
    const double w =
        std::tan(std::numbers::pi * probeHz / kFs) / std::tan(std::numbers::pi * kCutoffHz / kFs);
    return -10.0 * std::log10((1.0 - w * w) * (1.0 - w * w) + (w / q) * (w / q));
}

} // namespace

TEST(BiquadCascade, MeasuredResponsesPerType)
{
    struct Case
    {
        const char* name;
        int32_t type;
        float resonance;
        double probeHz; // 0 = DC
        double lowDb;
        double highDb;
    };
    using B = BiquadCascade<2>;
    // Q = 0.5 at resonance 0 and 16 at 1; a section's gain at the cutoff is Q (low- and
    // high-pass) or 1 (band-pass); the two-section types use sqrt(Q) per section.
    const double res0Db = 20.0 * std::log10(0.5);
    const double res1Db = 20.0 * std::log10(16.0);
    const double lp24TwoOctavesDb = 2.0 * analogLowPassDb(4.0 * kCutoffHz, std::sqrt(0.5));
    const Case cases[] = {
        {"lp12_dc_unity", B::kLp12, 0.f, 0.0, -0.001, 0.001},
        {"lp12_cutoff_res0", B::kLp12, 0.f, kCutoffHz, res0Db - 0.02, res0Db + 0.02},
        {"lp12_cutoff_res1", B::kLp12, 1.f, kCutoffHz, res1Db - 0.05, res1Db + 0.05},
        {"lp24_dc_unity", B::kLp24, 0.f, 0.0, -0.001, 0.001},
        {"lp24_cutoff_res0", B::kLp24, 0.f, kCutoffHz, res0Db - 0.02, res0Db + 0.02},
        {"lp24_cutoff_res1", B::kLp24, 1.f, kCutoffHz, res1Db - 0.05, res1Db + 0.05},
        {"lp24_two_octaves_up", B::kLp24, 0.f, 4.0 * kCutoffHz, lp24TwoOctavesDb - 0.05,
         lp24TwoOctavesDb + 0.05},
        {"hp12_blocks_dc", B::kHp12, 0.f, 0.0, -1000.0, -100.0},
        {"hp12_cutoff_res0", B::kHp12, 0.f, kCutoffHz, res0Db - 0.02, res0Db + 0.02},
        {"hp12_passes_highs", B::kHp12, 0.f, 30000.0, -0.01, 0.01},
        {"hp24_blocks_dc", B::kHp24, 0.f, 0.0, -1000.0, -100.0},
        {"bp6_peak_unity", B::kBp6, 0.5f, kCutoffHz, -0.02, 0.02},
        {"bp6_blocks_dc", B::kBp6, 0.5f, 0.0, -1000.0, -100.0},
        {"bp12_peak_unity", B::kBp12, 0.5f, kCutoffHz, -0.02, 0.02},
        {"bs6_notch_at_cutoff", B::kBs6, 0.f, kCutoffHz, -1000.0, -70.0},
        {"bs6_dc_unity", B::kBs6, 0.f, 0.0, -0.001, 0.001},
        {"bs12_notch_at_cutoff", B::kBs12, 0.f, kCutoffHz, -1000.0, -70.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double db = laneGainDb(makeBiquad(c.type, c.resonance), c.probeHz, kFs);
        EXPECT_GE(db, c.lowDb);
        EXPECT_LE(db, c.highDb);
    }
}

TEST(BiquadCascade, OddTypesRunTwoSectionsWithSqrtQ)
{
    for (int32_t type = 0; type < 8; ++type)
    {
        SCOPED_TRACE(type);
        const BiquadCascade<2> f = makeBiquad(type, 0.f);
        EXPECT_EQ(f.hasTwoStages(), (type & 1) != 0);
        EXPECT_FLOAT_EQ(f.getSectionQ(), (type & 1) != 0 ? std::sqrt(0.5f) : 0.5f);
    }
    BiquadCascade<2> f;
    f.setType(42);
    EXPECT_EQ(f.getType(), BiquadCascade<2>::kBs12) << "types are clamped to 0..7";
}

TEST(BiquadCascade, BothLanesFilterIndependently)
{
    BiquadCascade<2> f = makeBiquad(BiquadCascade<2>::kLp12, 0.f);
    Lanes x;
    x[0] = 1.f;
    const Lanes y = f.process(x);
    EXPECT_GT(y[0], 0.f);
    EXPECT_EQ(y[1], 0.f);
}

TEST(BiquadCascade, ARateChangeAloneRetunesToTheSameCutoff)
{
    BiquadCascade<2> f = makeBiquad(BiquadCascade<2>::kBs6, 0.f);
    f.setSampleRate(44100.f);
    EXPECT_LT(laneGainDb(f, kCutoffHz, 44100.0), -70.0);
}

TEST(BiquadCascade, BlockAndSampleStepsAgree)
{
    // Every type, so the one- and the two-section block loops are both held to the step.
    for (int32_t type = BiquadCascade<2>::kLp12; type <= BiquadCascade<2>::kBs12; ++type)
    {
        SCOPED_TRACE(type);
        BiquadCascade<2> a = makeBiquad(type, 0.7f);
        BiquadCascade<2> b = a;
        auto left = Vantle::Test::makeSine(3000.0, kFs, 256);
        auto right = Vantle::Test::makeSine(500.0, kFs, 256);
        std::vector<float> expectL(256), expectR(256);
        for (std::size_t i = 0; i < 256; ++i)
        {
            Lanes x;
            x[0] = left[i];
            x[1] = right[i];
            const Lanes y = a.process(x);
            expectL[i] = y[0];
            expectR[i] = y[1];
        }
        // Two blocks, so the states the first one leaves carry into the second.
        float* first[] = {left.data(), right.data()};
        b.processBlock(first, 100);
        float* second[] = {left.data() + 100, right.data() + 100};
        b.processBlock(second, 156);
        EXPECT_EQ(left, expectL);
        EXPECT_EQ(right, expectR);
    }
}

// A cutoff that jumps while a tone plays (automation, a modulation depth changed, key tracking
// of a new note) carries the filter's state from the old setting to the new one, which plays
// it out as a decaying mix of both responses: a few dB above the louder of the tone and the
// two steady states at most. States that keep the old coefficients' scaling rang at the new,
// low cutoff 14 to 45 dB above them, at resonance 0 too.
TEST(BiquadCascade, ACutoffJumpDuringAToneStaysWithinTheTwoSteadyStates)
{
    constexpr double fs = 96000.0;
    constexpr double toneHz = 4000.0;
    constexpr int32_t block = 32;
    constexpr std::size_t settle = 4800;
    constexpr std::size_t after = 9600;
    const auto tone = Vantle::Test::makeSine(toneHz, fs, settle + after, 0.5);

    // Peak of the output from sample `from` on, the cutoff at fromHz before `settle` and at
    // toHz from there.
    auto peakThrough =
        [&](int32_t type, float resonance, float fromHz, float toHz, std::size_t from)
    {
        BiquadCascade<2> f;
        f.setSampleRate(static_cast<float>(fs));
        f.setType(type);
        f.setResonance(resonance);
        f.setCutoff(fromHz);
        std::vector<float> left = tone;
        std::vector<float> right = tone;
        for (std::size_t at = 0; at < left.size(); at += block)
        {
            if (at == settle) f.setCutoff(toHz);
            float* channels[] = {left.data() + at, right.data() + at};
            f.processBlock(channels, block);
        }
        return Vantle::Test::peak(std::span<const float>(left).subspan(from));
    };

    struct Jump
    {
        float fromHz;
        float toHz;
    };
    const Jump jumps[] = {{5000.f, 20.f}, {22000.f, 20.f}, {20.f, 5000.f}, {4000.f, 200.f}};
    for (int32_t type = BiquadCascade<2>::kLp12; type <= BiquadCascade<2>::kBs12; ++type)
        for (const float resonance : {0.f, 1.f})
            for (const Jump& jump : jumps)
            {
                SCOPED_TRACE(testing::Message()
                             << "type " << type << ", resonance " << resonance << ", "
                             << jump.fromHz << " Hz to " << jump.toHz << " Hz");
                const double steadyFrom =
                    peakThrough(type, resonance, jump.fromHz, jump.fromHz, settle);
                const double steadyTo = peakThrough(type, resonance, jump.toHz, jump.toHz, settle);
                const double jumped = peakThrough(type, resonance, jump.fromHz, jump.toHz, settle);
                const double loudest = std::max({steadyFrom, steadyTo, 0.5});
                EXPECT_LE(Vantle::Test::toDb(jumped), Vantle::Test::toDb(loudest) + 8.0)
                    << "steady states " << Vantle::Test::toDb(steadyFrom) << " and "
                    << Vantle::Test::toDb(steadyTo) << " dBFS";
            }
}
