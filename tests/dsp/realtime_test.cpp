// The per-sample paths of every kernel run without touching the heap.

#include "dsp/distortion_shape.h"
#include "dsp/filter/biquad_cascade.h"
#include "dsp/filter/kamm.h"
#include "dsp/filter/moog.h"
#include "dsp/filter/stereo_half_band_decimator.h"
#include "dsp/frequency_range.h"
#include "dsp/generator/wavetable/factory.h"
#include "dsp/linear_ramp.h"
#include "dsp/modulation/adsr.h"
#include "dsp/modulation/phase.h"
#include "dsp/noise_color_bank.h"
#include "dsp/pan_value.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

using namespace Tolvek::Dsp;

// Every kernel, its input buffers and the tables are created before the counter. Only the setter
// and processing calls made after it are checked for heap use.
TEST(DspRealtime, KernelBlocksDoNotAllocate)
{
    Filter::BiquadCascade<2> biquad;
    Filter::Kamm<2> comb;
    Filter::Moog<2> ladder;
    Filter::StereoHalfBandDecimator decimator;
    NoiseColorBank noise;
    noise.setSampleRate(88200.f);
    // Tables come from a shared factory and the pointer can be null, so it is asserted before use.
    const auto tables = Generator::Wavetable::Factory<float>::instance().acquire(44100.f);
    ASSERT_NE(tables, nullptr);
    Modulation::Adsr adsr;
    Modulation::Phase phase;
    PanValue pan;
    FrequencyRange range;
    DistortionShape shape;
    LinearRamp ramp(1.f);
    auto left = Vantle::Test::makeSine(440.0, 88200.0, 512);
    auto right = Vantle::Test::makeSine(660.0, 88200.0, 512);
    float* channels[] = {left.data(), right.data()};
    float sink = 0.f;

    // From here on, count() must stay 0 through every call below.
    Vantle::Test::AllocationCounter counter;
    biquad.setSampleRate(88200.f);
    biquad.setType(Filter::BiquadCascade<2>::kLp24);
    biquad.setCutoff(2000.f);
    biquad.setResonance(0.5f);
    biquad.processBlock(channels, 512);
    comb.setSampleRate(88200.f);
    comb.setMode(Filter::Kamm<2>::kAsymmetric);
    comb.setCutoff(500.f);
    comb.setResonance(0.7f);
    comb.processBlock(channels, 512);
    ladder.setSampleRate(88200.f);
    ladder.setCutoff(1500.f);
    ladder.setResonance(0.9f);
    ladder.setMode(Filter::Moog<2>::kBp);
    ladder.processBlock(channels, 512);
    decimator.decimate(left.data(), right.data(), left.data(), right.data(), 256);
    // The noise bank runs sample by sample over the right channel.
    noise.setColor(-4.f);
    for (float& x : right)
        x = noise.process(x);
    const Generator::Wavetable::WtBase* saw = tables->shape(0);
    float increment = 0.01f;
    saw->clampIncrement(increment);
    // Exercises the increment clamp, the octave choice and a table read in the chosen octave.
    sink += saw->octave(saw->octaveIndex(increment))[17];
    adsr.setAttack(0.2f);
    adsr.trigger();
    sink += adsr.process(0.1f);
    float p = 0.f;
    phase.setSampleRate(88200.f);
    phase.setTempo(140.f);
    sink += phase.advance(p, 64) ? 1.f : 0.f;
    // Results are folded into sink and checked finite at the end, so every call's output is used.
    sink += pan.setValue(-0.3f).a + range.modulate(440.f, 0.2f);
    shape.setShape(0.4f);
    shape.setDrive(20.f);
    shape.process(left.data(), 64);
    ramp.setTarget(1.f);
    sink += ramp.advance(0.5f);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(std::isfinite(sink + left[100] + right[100]));
}
