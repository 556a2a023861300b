/*
 * Runs only where the SSE control register is reachable. For several caller control states, it
 * checks that ScopedDenormalFlush sets the 0x8040 bits and that denormal results and operands come
 * out as zero inside its scope. It also checks that the caller's exact register value returns when
 * the scope ends.
 */
#include "dsp/scoped_denormal_flush.h"

#include <gtest/gtest.h>

#include <limits>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>

using Tolvek::Dsp::ScopedDenormalFlush;

namespace
{

// Kept out of the optimiser's reach so the multiply happens at run time,
// under whatever control state is loaded then.
float multiply(float a, float b)
{
    volatile float x = a;
    volatile float y = b;
    return x * y;
}

} // namespace

TEST(ScopedDenormalFlush, FlushesDenormalsInsideAndGivesTheCallersStateBack)
{
    const unsigned int original = _mm_getcsr();
    const float smallest = std::numeric_limits<float>::min(); // smallest normal
    // The three states are mask cleared, mask set, and mask cleared with the 0x6000 bits also
    // changed. The third case fails unless the whole register value is restored, not just the
    // mask.
    for (const unsigned int caller :
         {original & ~0x8040u, original | 0x8040u, (original & ~0x8040u) | 0x6000u})
    {
        SCOPED_TRACE(caller);
        _mm_setcsr(caller);
        {
            ScopedDenormalFlush flush;
            EXPECT_EQ(_mm_getcsr() & 0x8040u, 0x8040u);
            EXPECT_EQ(multiply(smallest, 0.5f), 0.f) << "a denormal result is flushed";
            EXPECT_EQ(multiply(std::numeric_limits<float>::denorm_min(), 1e30f), 0.f)
                << "a denormal operand reads as zero";
        }
        const unsigned int after = _mm_getcsr();
        _mm_setcsr(original);
        EXPECT_EQ(after, caller);
    }
    // Back in the original state, half the smallest normal stays a nonzero denormal.
    EXPECT_GT(multiply(smallest, 0.5f), 0.f) << "outside, denormals are kept";
}
#endif
