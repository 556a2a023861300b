/*
 * Checks that `StereoHalfBandDecimator` gives the same bits as two independent 12-coefficient
 * steep `CHalfBandFilter` instances, even when fed in place in runs of varying length. It also
 * checks that its decaying tails flush to zero rather than becoming subnormal.
 */
#include "dsp/filter/stereo_half_band_decimator.h"

#include "tests/support/dsp/half_band_filter.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

using namespace Tolvek::Dsp::Filter;
using Vantle::Test::BasicHalfBandFilter;
using Vantle::Test::CHalfBandFilter;

TEST(StereoHalfBandDecimator, EqualsOneHalfBandFilterPerChannelBitForBit)
{
    // Two different signals (a tone inside the band and one the decimation must reject,
    // plus an impulse), in blocks of varying length as the voice master's runs come.
    std::vector<float> left = Vantle::Test::makeSine(0.123, 1.0, 4096);
    std::vector<float> right = Vantle::Test::makeSine(0.37, 1.0, 4096);
    // The impulse added on the right lane at sample 7 puts a transient on top of the tone the
    // decimator must reject.
    right[7] += 3.f;
    CHalfBandFilter monoLeft(12, true);
    CHalfBandFilter monoRight(12, true);
    StereoHalfBandDecimator stereo(12, true);
    std::vector<float> expectLeft(2048), expectRight(2048);
    // The mono references decimate whole copies of the buffers before the stereo loop overwrites
    // the originals in place.
    monoLeft.decimate(left.data(), expectLeft.data(), 2048);
    monoRight.decimate(right.data(), expectRight.data(), 2048);

    std::size_t done = 0;
    // Run lengths cycle 1, 2, ..., 32, 1, ..., so block boundaries fall at many offsets in the
    // 2048 outputs.
    for (int32_t run = 1; done < 2048; run = run % 32 + 1)
    {
        // The last run is cut to the outputs that remain, so the loop never reads past the 4096
        // inputs.
        const auto n =
            static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(run), 2048 - done));
        // In place, as the voice master decimates its sum buffer.
        float* l = left.data() + 2 * done;
        float* r = right.data() + 2 * done;
        // Inputs are read from offset 2 * done, and outputs overwrite the first n entries of that
        // same region, which the check reads straight back.
        stereo.decimate(l, r, l, r, n);
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
        {
            ASSERT_EQ(l[k], expectLeft[done + k]) << "left " << done + k;
            ASSERT_EQ(r[k], expectRight[done + k]) << "right " << done + k;
        }
        done += static_cast<std::size_t>(n);
    }
}

TEST(StereoHalfBandDecimator, TailsFlushToZeroInsteadOfTurningDenormal)
{
    StereoHalfBandDecimator decimator;
    float inL[2] = {1.f, 0.f};
    float inR[2] = {0.f, -1.f};
    float outL = 0.f, outR = 0.f;
    // One frame pair feeds each lane an impulse, opposite in sign and on opposite samples, so both
    // tails start from non-zero state.
    decimator.decimate(inL, inR, &outL, &outR, 1);
    float zeros[2] = {0.f, 0.f};
    for (int i = 0; i < 100000; ++i)
    {
        decimator.decimate(zeros, zeros, &outL, &outR, 1);
        ASSERT_NE(std::fpclassify(outL), FP_SUBNORMAL) << "sample " << i;
        ASSERT_NE(std::fpclassify(outR), FP_SUBNORMAL) << "sample " << i;
    }
    // Both tails must also have decayed below 1e-20, not merely avoided the subnormal range.
    EXPECT_LT(std::fabs(outL), 1e-20f);
    EXPECT_LT(std::fabs(outR), 1e-20f);
}
