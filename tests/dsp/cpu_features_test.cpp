/*
 * Checks that allowAvx2(false) hides AVX2 support and that allowAvx2(true) restores what was first
 * detected.
 */
#include "dsp/cpu_features.h"

#include <gtest/gtest.h>

TEST(CpuFeatures, Avx2IsReportedOnlyWhileAllowed)
{
    const bool supported = Tolvek::Dsp::hasAvx2();
    Tolvek::Dsp::allowAvx2(false);
    EXPECT_FALSE(Tolvek::Dsp::hasAvx2());
    Tolvek::Dsp::allowAvx2(true);
    EXPECT_EQ(Tolvek::Dsp::hasAvx2(), supported);
}
