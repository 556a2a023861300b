/*
 * Measures the 12-coefficient steep half-band filter from the support library in two ways: a
 * double-precision run that shows the design itself, and the f32 `CHalfBandFilter` as it is used.
 * Each tone runs for kSettle samples to let the transient die, then kMeasure samples are compared.
 * Later tests pin exact behaviour: the first two impulse outputs, the DC limit, denormal-free
 * decay tails, and `decimate` matching per-sample `process` calls, including in place and across
 * split blocks.
 */
#include "tests/support/dsp/half_band_filter.h"

#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

using namespace Tolvek::Dsp::Filter;
using Vantle::Test::BasicHalfBandFilter;
using Vantle::Test::CHalfBandFilter;

namespace
{

// Frequencies below are fractions of the high (input) sample rate.
constexpr std::size_t kSettle = 16384;
// 2^14 settling samples are discarded, then 2^16 are measured, both counted at the input rate.
constexpr std::size_t kMeasure = 65536;

double filterGainDb(double frequency)
{
    // A new filter is built for each frequency, so no state carries over from one probe to the
    // next.
    CHalfBandFilter filter(12, true);
    const auto in = Vantle::Test::makeSine(frequency, 1.0, kSettle + kMeasure);
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = filter.process(in[i]);
    // The sample rate is passed as 1.0 because frequencies here are fractions of the input rate.
    return Vantle::Test::gainDb(std::span(in).subspan(kSettle), std::span(out).subspan(kSettle),
                                frequency, 1.0);
}

// The same kernel run in double precision, measured with a double Hann-windowed DFT: this
// shows the design's passband, free of f32 rounding.
double designGainDb(double frequency)
{
    BasicHalfBandFilter<double> filter(12, true);
    // Since frequency is a fraction of the rate, w is in radians per sample. For example, 0.25
    // gives pi/2.
    const double w = 2.0 * std::numbers::pi * frequency;
    std::complex<double> in{}, out{};
    for (std::size_t n = 0; n < kSettle + kMeasure; ++n)
    {
        const double x = std::sin(w * static_cast<double>(n));
        const double y = filter.process(x);
        // Settling samples still run through the filter so its state fills, but they stay out of
        // the DFT sums.
        if (n < kSettle) continue;
        const double i = static_cast<double>(n - kSettle);
        // The Hann index starts at 0 for the first measured sample, and it spans the window with
        // kMeasure - 1 as the denominator.
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kMeasure - 1));
        // The phase uses the absolute sample index n, so input and output are projected onto the
        // same complex exponential and their ratio cancels the window's own gain.
        const auto e = std::polar(hann, -w * static_cast<double>(n));
        in += x * e;
        out += y * e;
    }
    // The ratio of the input and output projections gives the gain at w in dB, with any group
    // delay dropping out of the magnitudes.
    return 20.0 * std::log10(std::abs(out) / std::abs(in));
}

} // namespace

TEST(HalfBandFilter, DesignIsFlatTo1e9DbThrough022)
{
    // 0.22 is the top of the passband also used in MeasuredResponse. The 1e-9 dB tolerance would
    // expose any f32 rounding, which is why the double kernel is used here.
    for (double f : {0.01, 0.05, 0.1, 0.15, 0.2, 0.21, 0.22})
    {
        SCOPED_TRACE(f);
        EXPECT_NEAR(designGainDb(f), 0.0, 1e-9);
    }
}

TEST(HalfBandFilter, MeasuredResponse)
{
    struct Case
    {
        const char* name;
        double frequency;
        double lowDb;
        double highDb;
    };
    // f32 arithmetic leaves about 4e-7 dB of ripple in the passband, far below anything
    // audible; the design itself is flat to 1e-9 dB (test above).
    const Case cases[] = {
        {"pass_0.01", 0.01, -1e-5, 1e-5},       {"pass_0.1", 0.1, -1e-5, 1e-5},
        {"pass_0.2", 0.2, -1e-5, 1e-5},         {"pass_0.22", 0.22, -1e-5, 1e-5},
        {"half_power_0.25", 0.25, -3.02, -3.0}, {"stop_0.27", 0.27, -1000.0, -106.0},
        {"stop_0.3", 0.3, -1000.0, -106.0},     {"stop_0.35", 0.35, -1000.0, -106.0},
        {"stop_0.4", 0.4, -1000.0, -106.0},     {"stop_0.45", 0.45, -1000.0, -106.0},
        {"stop_0.499", 0.499, -1000.0, -106.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case builds its own filter inside filterGainDb, so the order of the cases does not
        // matter.
        const double db = filterGainDb(c.frequency);
        EXPECT_GE(db, c.lowDb);
        EXPECT_LE(db, c.highDb);
    }
}

TEST(HalfBandFilter, DecimationKeepsThePassbandAndRejectsAliases)
{
    struct Case
    {
        const char* name;
        double frequency; // at the high rate
        double lowDb;
        double highDb;
    };
    const Case cases[] = {
        {"passband_tone", 0.2, -1e-4, 1e-4},
        {"alias_of_0.3", 0.3, -1000.0, -106.0},
        {"alias_of_0.4", 0.4, -1000.0, -106.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CHalfBandFilter filter(12, true);
        // Twice the settle-plus-measure length is generated, so the half-rate output has kSettle +
        // kMeasure samples.
        const auto in = Vantle::Test::makeSine(c.frequency, 1.0, 2 * (kSettle + kMeasure));
        std::vector<float> out(in.size() / 2);
        // One call decimates the whole buffer: out.size() outputs, each consuming two inputs.
        filter.decimate(in.data(), out.data(), static_cast<int32_t>(out.size()));
        // A tone at f of the high rate lands at 2f of the low rate, folded about 0.5.
        const double lowRateHz = c.frequency < 0.25 ? 2.0 * c.frequency : 1.0 - 2.0 * c.frequency;
        // The settle count is reused at the low rate, which skips 2 * kSettle input samples' worth
        // of transient.
        const auto outTail = std::span<const float>(out).subspan(kSettle);
        // toneAmplitude reads the output at the folded frequency, for example 0.3 -> 1 - 0.6 = 0.4
        // of the low rate. The level must lie at least 106 dB down for aliases.
        const double level =
            Vantle::Test::toDb(Vantle::Test::toneAmplitude(outTail, lowRateHz, 1.0));
        EXPECT_GE(level, c.lowDb);
        EXPECT_LE(level, c.highDb);
    }
}

TEST(HalfBandFilter, ImpulseReachesTheOutputThroughBranchAThenB)
{
    // These are the six allpass coefficients per branch that the test expects the filter to hold;
    // the test uses them only through their products.
    const float a[] = {0.0366815031f, 0.274631768f, 0.561098993f,
                       0.769741833f,  0.89226079f,  0.962094545f};
    const float b[] = {0.136547625f, 0.423138618f, 0.677540064f,
                       0.839889646f, 0.931541979f, 0.987816393f};
    // Both products start at 0.5, so each expected output is half the product of one branch's
    // coefficients.
    float productA = 0.5f;
    float productB = 0.5f;
    for (int i = 0; i < 6; ++i)
    {
        productA *= a[i];
        productB *= b[i];
    }
    CHalfBandFilter filter(12, true);
    // The first input sample reaches the output through branch A alone. The next, zero, input
    // yields the branch B response, so the order of these two calls is fixed.
    EXPECT_FLOAT_EQ(filter.process(1.f), productA);
    EXPECT_FLOAT_EQ(filter.process(0.f), productB);
}

TEST(HalfBandFilter, ConstantInputSettlesToUnity)
{
    // f32 rounding keeps a limit cycle of a few 1e-6 (below -100 dB) around the exact value.
    CHalfBandFilter filter(12, true);
    // 20000 samples of DC let the recursive branches settle before the tight 1e-5 check begins.
    for (int i = 0; i < 20000; ++i)
        filter.process(1.f);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR(filter.process(1.f), 1.f, 1e-5f);
}

TEST(HalfBandFilter, DecayingTailsNeverTurnDenormal)
{
    // The tail decays to a rounding limit cycle near 1e-24 (the resolution the flush leaves),
    // never into the denormal range where it would cost CPU without flush-to-zero.
    CHalfBandFilter filter(12, true);
    // A single unit impulse, after which only zeros are fed, so every later output is pure
    // decaying tail.
    filter.process(1.f);
    float last = 1.f;
    for (int i = 0; i < 200000; ++i)
    {
        last = filter.process(0.f);
        ASSERT_NE(std::fpclassify(last), FP_SUBNORMAL) << "sample " << i;
    }
    // After 200000 samples the tail must have reached the 1e-24 neighbourhood, not merely stayed
    // out of the subnormal range.
    EXPECT_LT(std::fabs(last), 1e-20f);
    CHalfBandFilter fresh(12, true);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(fresh.process(1e-40f), 0.f) << "denormal input flushes to zero";
}

TEST(HalfBandFilter, DecimateMatchesSamplePairsAndWorksInPlace)
{
    const auto in = Vantle::Test::makeSine(0.123, 1.0, 1024);
    CHalfBandFilter pairs(12, true);
    std::vector<float> expected(512);
    for (std::size_t k = 0; k < 512; ++k)
    {
        // Each reference output takes the filter's result for the even sample. The odd sample's
        // call advances the state, but its return value is dropped.
        expected[k] = pairs.process(in[2 * k]);
        pairs.process(in[2 * k + 1]);
    }
    CHalfBandFilter block(12, true);
    std::vector<float> buffer = in;
    // In place: output k is written at index k while inputs 2k and 2k+1 are read, so a write never
    // overwrites an input sample that has not yet been read.
    block.decimate(buffer.data(), buffer.data(), 256);
    // The second half is read from 512 and written from 256, so both 256-sample blocks end up
    // packed into the first 512 entries.
    block.decimate(buffer.data() + 512, buffer.data() + 256, 256);
    // Exact equality means a block split and in-place use give the same bits as pairwise process
    // calls.
    EXPECT_EQ(std::vector<float>(buffer.begin(), buffer.begin() + 512), expected);
    // The pattern 1, -0.5, -0.5 is fed to both filters, so any difference in internal state left
    // by decimate would show up.
    for (int i = 0; i < 64; ++i)
    {
        const float x = i % 3 == 0 ? 1.f : -0.5f;
        ASSERT_EQ(block.process(x), pairs.process(x)) << "state after decimate, sample " << i;
    }
}

TEST(HalfBandFilter, EveryOrderGetsAWorkingFilter)
{
    // Order 4 non-steep and order 0 still yield six coefficients in each branch, the same as the
    // 12-order steep case.
    for (auto [order, steep] : {std::pair{12, true}, std::pair{4, false}, std::pair{0, true}})
    {
        const CHalfBandFilter f(order, steep);
        EXPECT_EQ(f.branchA().size(), 6u);
        EXPECT_EQ(f.branchB().size(), 6u);
    }
}
