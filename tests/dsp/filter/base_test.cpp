/*
 * Drives the filter kernels through the Base interface, the way the filter module uses them.
 * Cutoff is clamped to 20..22000 Hz on every kernel except the comb, and each kernel clamps or
 * maps resonance in its own way.
 */
#include "dsp/filter/base.h"
#include "dsp/filter/biquad_cascade.h"
#include "dsp/filter/first_order.h"
#include "dsp/filter/kamm.h"
#include "dsp/filter/moog.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tolvek::Dsp::Filter;

namespace
{

// The filter module drives all kernels through the base interface.
struct Kernels
{
    FirstOrder<2> firstOrder;
    BiquadCascade<2> biquad;
    Moog<2> ladder;
    Kamm<2> comb;

    // The comb is left out of this list because it does not clamp its cutoff; the test checks it
    // separately.
    std::vector<std::pair<const char*, Base*>> clamped()
    {
        return {{"first_order", &firstOrder}, {"biquad", &biquad}, {"ladder", &ladder}};
    }
};

} // namespace

TEST(FilterBase, CutoffIsClampedTo20To22000ExceptOnTheComb)
{
    Kernels k;
    for (auto [name, kernel] : k.clamped())
    {
        SCOPED_TRACE(name);
        kernel->setCutoff(5.f);
        EXPECT_FLOAT_EQ(kernel->getCutoff(), 20.f);
        kernel->setCutoff(30000.f);
        EXPECT_FLOAT_EQ(kernel->getCutoff(), 22000.f);
        kernel->setCutoff(1234.f);
        EXPECT_FLOAT_EQ(kernel->getCutoff(), 1234.f);
    }
    Base& comb = k.comb;
    comb.setCutoff(5.f);
    EXPECT_FLOAT_EQ(comb.getCutoff(), 5.f);
    comb.setCutoff(30000.f);
    EXPECT_FLOAT_EQ(comb.getCutoff(), 30000.f);
}

TEST(FilterBase, ResonanceIsStoredPerKernel)
{
    Kernels k;
    Base& biquad = k.biquad;
    biquad.setResonance(2.f);
    EXPECT_FLOAT_EQ(biquad.getResonance(), 16.f) << "the biquad stores Q = 0.5 .. 16";
    biquad.setResonance(0.f);
    EXPECT_FLOAT_EQ(biquad.getResonance(), 0.5f);

    Base& ladder = k.ladder;
    ladder.setResonance(2.f);
    // The ladder clamps its resonance to the range 0..1.
    EXPECT_FLOAT_EQ(ladder.getResonance(), 1.f);
    ladder.setResonance(-1.f);
    EXPECT_FLOAT_EQ(ladder.getResonance(), 0.f);

    Base& comb = k.comb;
    comb.setResonance(3.f);
    EXPECT_FLOAT_EQ(comb.getResonance(), 3.f) << "the comb clamps only its gain";
}
