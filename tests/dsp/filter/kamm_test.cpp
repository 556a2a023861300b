/*
 * Tests the two-lane comb `Kamm` through impulse responses and laneGainDb. The delay is half a
 * period of the cutoff. Whole modes round the delay down, and fractional modes split the impulse
 * between two taps. Asymmetric modes invert the right lane's delayed part. Every output is scaled
 * by 1/sqrt(2), the gain setting scales the delayed tap, and reset clears the delay lines.
 */
#include "dsp/filter/kamm.h"

#include "tests/dsp/kernel_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tolvek::Dsp::Filter;
using Vantle::Test::laneGainDb;

namespace
{

// With gain 1 the dry and delayed taps are each scaled by this factor. At DC they add to 2/sqrt(2)
// = sqrt(2), which is the +3.01 dB that the peak checks expect.
constexpr float kInvSqrt2 = 0.70710678f;

Kamm<2> makeComb(int32_t mode, float cutoffHz, float fs, float gain)
{
    Kamm<2> comb;
    comb.setSampleRate(fs);
    comb.setMode(mode);
    comb.setCutoff(cutoffHz);
    comb.setResonance(gain);
    return comb;
}

// Response of both lanes to a unit impulse on both.
struct Impulse
{
    std::vector<float> left;
    std::vector<float> right;
};

// Takes the comb by value, so each call starts from the caller's configured but unrun state.
Impulse impulseResponse(Kamm<2> comb, int length)
{
    Impulse r;
    for (int i = 0; i < length; ++i)
    {
        Lanes x;
        x[0] = i == 0 ? 1.f : 0.f;
        x[1] = x[0];
        const Lanes y = comb.process(x);
        r.left.push_back(y[0]);
        r.right.push_back(y[1]);
    }
    return r;
}

} // namespace

TEST(Kamm, DelayIsHalfAPeriodOfTheCutoff)
{
    // fc 20000 at 88200: d = 2.205, D = 2, f = 0.205 in the interpolating modes.
    struct Case
    {
        const char* name;
        int32_t mode;
        float tap2;
        float tap3;
        float rightSign;
    };
    const Case cases[] = {
        {"sym_whole", 0, 1.f, 0.f, 1.f},
        {"sym_fraction", 1, 0.795f, 0.205f, 1.f},
        {"asym_whole", 2, 1.f, 0.f, -1.f},
        {"asym_fraction", 3, 0.795f, 0.205f, -1.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Impulse r = impulseResponse(makeComb(c.mode, 20000.f, 88200.f, 1.f), 8);
        // d = 88200 / (2 * 20000) = 2.205: the fractional modes put 1 - 0.205 on tap 2 and 0.205
        // on tap 3, while the whole modes put the entire impulse on tap 2.
        const float expected[] = {1.f, 0.f, c.tap2, c.tap3, 0.f, 0.f, 0.f, 0.f};
        for (int i = 0; i < 8; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_NEAR(r.left[i], expected[i] * kInvSqrt2, 1e-5f);
            // The sample-0 dry tap keeps its sign on the right lane; only the delayed taps flip in
            // the asymmetric modes.
            const float sign = i == 0 ? 1.f : c.rightSign;
            EXPECT_NEAR(r.right[i], sign * expected[i] * kInvSqrt2, 1e-5f);
        }
    }
}

TEST(Kamm, ZeroCutoffGivesTheLongestDelay)
{
    // With a zero cutoff the delay pins at 255 samples, so 300 samples show the single delayed tap
    // with nothing after it.
    const Impulse r = impulseResponse(makeComb(Kamm<2>::kSymmetric, 0.f, 88200.f, 1.f), 300);
    for (int i = 1; i < 300; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(r.left[i], i == 255 ? kInvSqrt2 : 0.f);
    }
}

TEST(Kamm, FirstNotchOrPeakSitsAtTheCutoff)
{
    // 2205 Hz at 88200 is a whole delay of 20 samples.
    constexpr double fs = 88200.0;
    const Kamm<2> sym = makeComb(Kamm<2>::kSymmetric, 2205.f, 88200.f, 1.f);
    const Kamm<2> asym = makeComb(Kamm<2>::kAsymmetric, 2205.f, 88200.f, 1.f);
    // Lane 0 is probed: +3 dB at DC, a notch at the cutoff where the 20-sample delay is half of
    // the 40-sample period, and a peak again at twice the cutoff.
    EXPECT_NEAR(laneGainDb(sym, 0.0, fs, 0), 3.01, 0.01);
    EXPECT_LT(laneGainDb(sym, 2205.0, fs, 0), -80.0);
    EXPECT_NEAR(laneGainDb(sym, 4410.0, fs, 0), 3.01, 0.01);
    // The asymmetric comb's left lane is the symmetric one; its right lane is inverted.
    EXPECT_LT(laneGainDb(asym, 2205.0, fs, 0), -80.0);
    // On the inverted right lane the dry and delayed taps cancel at DC and add at the cutoff, the
    // reverse of the left lane.
    EXPECT_LT(laneGainDb(asym, 0.0, fs, 1), -120.0);
    EXPECT_NEAR(laneGainDb(asym, 2205.0, fs, 1), 3.01, 0.01);
}

TEST(Kamm, ZeroGainPassesTheInputUnchanged)
{
    Kamm<2> comb = makeComb(Kamm<2>::kAsymmetric, 3000.f, 88200.f, 0.f);
    const auto in = Vantle::Test::makeSine(440.0, 88200.0, 512);
    for (float x : in)
    {
        Lanes l;
        l[0] = x;
        // Opposite signals on the two lanes check that at zero gain neither lane is mixed into or
        // inverted by the other, and that the 1/sqrt(2) scale is not applied.
        l[1] = -x;
        const Lanes y = comb.process(l);
        ASSERT_EQ(y[0], x);
        ASSERT_EQ(y[1], -x);
    }
}

TEST(Kamm, ResetClearsTheLines)
{
    Kamm<2> comb = makeComb(Kamm<2>::kSymmetricWhole, 20000.f, 88200.f, 1.f);
    Lanes one;
    one[0] = 1.f;
    one[1] = 1.f;
    comb.process(one);
    comb.reset();
    // 300 samples exceed the 255-sample longest delay, so any impulse left in a line would have
    // come out by then.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(comb.process(Lanes{})[0], 0.f);
}
