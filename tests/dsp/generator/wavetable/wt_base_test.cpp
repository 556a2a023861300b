/*
 * Checks the band-limited wavetables against their ideal Fourier series. Each shape is built for a
 * sample rate into octaves of n + 1 floats. Octave i keeps the int(fs/2 / (13.75 * 2^i)) lowest
 * partials. The tests project tables back onto sines and compare every entry with a
 * double-precision additive sum. They also probe signs and end points, and check the increment
 * clamp and the octave choice that keeps the top partial below the voice-rate Nyquist. Invalid
 * rates must leave nothing built.
 */
#include "dsp/generator/wavetable/wt_base.h"

#include "dsp/generator/wavetable/shapes.h"
#include "dsp/generator/wavetable/table_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

using namespace Tolvek::Dsp::Generator::Wavetable;

namespace
{

constexpr double kPi = std::numbers::pi;

// Sine amplitudes of the ideal shapes' Fourier series.
using Amplitude = std::function<double(int)>;
const Amplitude kSawdown = [](int j) { return 2.0 / (kPi * j); };
const Amplitude kSawup = [](int j) { return -2.0 / (kPi * j); };
const Amplitude kSine = [](int j) { return j == 1 ? 1.0 : 0.0; };
const Amplitude kSquare = [](int j) { return j % 2 == 1 ? 4.0 / (kPi * j) : 0.0; };
// Odd harmonics only, with signs +, -, +, ... for j = 1, 3, 5, ... Since sin(j pi/2) alternates
// the same way, every term adds at a quarter cycle.
const Amplitude kTriangle = [](int j)
{ return j % 2 == 1 ? (j % 4 == 1 ? 1.0 : -1.0) * 8.0 / (kPi * kPi * j * j) : 0.0; };

// Additive reference: entry k = sum_{j=1..H} a_j sin(2 pi j k / N), k = 0..N, with the sine
// recurrence sin((j+1)t) = 2 cos t sin(jt) - sin((j-1)t) in double precision.
std::vector<double> additive(const Amplitude& amplitude, int harmonics, int n)
{
    // Amplitudes are fetched once per harmonic, with index 0 unused, so the inner loop never calls
    // the std::function.
    std::vector<double> a(static_cast<std::size_t>(harmonics) + 1);
    for (int j = 1; j <= harmonics; ++j)
        a[static_cast<std::size_t>(j)] = amplitude(j);
    std::vector<double> out(static_cast<std::size_t>(n) + 1);
    // Runs to k = n inclusive, so the reference has the same n + 1 entries as a table.
    for (int k = 0; k <= n; ++k)
    {
        const double t = 2.0 * kPi * k / n;
        const double c = 2.0 * std::cos(t);
        // Seeds the recurrence with sin(0 t) = 0 and sin(1 t). After step j, current holds
        // sin((j+1) t), so each entry costs one cos and one sin rather than one sin per term.
        double previous = 0.0;
        double current = std::sin(t);
        double sum = 0.0;
        for (int j = 1; j <= harmonics; ++j)
        {
            sum += a[static_cast<std::size_t>(j)] * current;
            const double next = c * current - previous;
            previous = current;
            current = next;
        }
        out[static_cast<std::size_t>(k)] = sum;
    }
    return out;
}

// Sine amplitude of harmonic j in one octave table (a projection over one period).
double harmonicAmplitude(const float* table, int n, int j)
{
    // Sums over k < n only, because entry n closes the period and would count its start twice. For
    // j below n/2 the sines are orthogonal on this grid, so 2/n times the sum returns a_j. For
    // example, sin(2 pi k/n) gives 2/n * n/2 = 1 at j = 1.
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += table[k] * std::sin(2.0 * kPi * j * k / n);
    return 2.0 * sum / n;
}

} // namespace

TEST(WtBase, SizesOctavesAndHarmonicsPerRate)
{
    struct Case
    {
        float fs;
        int n;
        std::vector<int> harmonics; // per octave, lowest first: int(fs/2 / (13.75 * 2^i))
    };
    // Worked: at 44100, 22050 / 13.75 = 1603.6, so octave 0 keeps 1603 partials and each later
    // octave halves that with truncation. Each list stops at the last octave still holding one
    // partial, for example 22050 / (13.75 * 1024) = 1.57. 192 kHz keeps n = 4096, while 88.2 and
    // 96 kHz use 8192.
    const Case cases[] = {
        {44100.f, 4096, {1603, 801, 400, 200, 100, 50, 25, 12, 6, 3, 1}},
        {48000.f, 4096, {1745, 872, 436, 218, 109, 54, 27, 13, 6, 3, 1}},
        {88200.f, 8192, {3207, 1603, 801, 400, 200, 100, 50, 25, 12, 6, 3, 1}},
        {96000.f, 8192, {3490, 1745, 872, 436, 218, 109, 54, 27, 13, 6, 3, 1}},
        {192000.f, 4096, {6981, 3490, 1745, 872, 436, 218, 109, 54, 27, 13, 6, 3, 1}},
        {32000.f, 4096, {1163, 581, 290, 145, 72, 36, 18, 9, 4, 2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fs);
        Sawdown saw(c.fs);
        saw.build(c.fs);
        // ASSERT rather than EXPECT, because the checks below index the tables with c.n and the
        // octave count.
        ASSERT_EQ(saw.size(), c.n);
        EXPECT_FLOAT_EQ(saw.sizeF(), static_cast<float>(c.n));
        ASSERT_EQ(saw.octaveCount(), static_cast<int32_t>(c.harmonics.size()));
        // Every octave stores n + 1 floats, so at 44.1 kHz this is 4097 * 11 = 45067.
        EXPECT_EQ(saw.entryCount(), static_cast<std::size_t>(c.n + 1) * c.harmonics.size());
        for (std::size_t i = 0; i < c.harmonics.size(); ++i)
        {
            const int h = c.harmonics[i];
            // Partials at or past N/2 fold back onto lower bins of the table grid; only
            // octaves below that are checked bin by bin.
            if (h + 1 >= c.n / 2) continue;
            SCOPED_TRACE(i);
            const float* table = saw.octave(static_cast<int32_t>(i));
            // The top kept partial has the ideal saw amplitude 2/(pi h) and the next one is
            // absent, which pins the cut at exactly h partials. At 192 kHz, octaves 0 (6981) and 1
            // (3490) reach past 2048 and are skipped, so 1745 is the first one checked.
            EXPECT_NEAR(harmonicAmplitude(table, c.n, h), 2.0 / (kPi * h), 1e-6);
            EXPECT_NEAR(harmonicAmplitude(table, c.n, h + 1), 0.0, 1e-6);
        }
    }
}

TEST(WtBase, EveryEntryMatchesTheAdditiveDefinition)
{
    struct Case
    {
        const char* name;
        float fs;
        ShapeIndex shape;
        const Amplitude* amplitude;
        std::vector<int> octaves;
    };
    const Case cases[] = {
        {"sawdown_44k", 44100.f, ShapeIndex::Sawdown, &kSawdown, {0, 4, 10}},
        {"sawup_44k", 44100.f, ShapeIndex::Sawup, &kSawup, {0, 7}},
        {"sine_44k", 44100.f, ShapeIndex::Sine, &kSine, {0, 10}},
        {"square_44k", 44100.f, ShapeIndex::Square, &kSquare, {0, 5, 9}},
        {"triangle_44k", 44100.f, ShapeIndex::Triangle, &kTriangle, {0, 3, 10}},
        {"sawdown_96k", 96000.f, ShapeIndex::Sawdown, &kSawdown, {0, 11}},
        {"square_96k", 96000.f, ShapeIndex::Square, &kSquare, {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // TableSet::build returns a pointer that is null for a rejected rate, so it is asserted
        // before use.
        const auto set = TableSet::build(c.fs);
        ASSERT_TRUE(set);
        const WtBase& shape = set->shape(c.shape);
        const int n = shape.size();
        for (int octave : c.octaves)
        {
            SCOPED_TRACE(octave);
            // Same per-octave partial count as the list in the previous test, recomputed here for
            // any rate and octave.
            const int harmonics = static_cast<int>(0.5 * c.fs / (13.75 * std::exp2(octave)));
            const std::vector<double> reference = additive(*c.amplitude, harmonics, n);
            // The bound is relative to the reference's own peak, so shapes of different size share
            // one tolerance.
            double peak = 0.0;
            for (double v : reference)
                peak = std::max(peak, std::fabs(v));
            const float* table = shape.octave(octave);
            double worst = 0.0;
            // k runs to n inclusive, so the extra end entry is compared too.
            for (int k = 0; k <= n; ++k)
                worst =
                    std::max(worst, std::fabs(table[k] - reference[static_cast<std::size_t>(k)]));
            EXPECT_LE(worst, 1e-5 * peak);
        }
    }
}

TEST(WtBase, ShapesHaveTheirSignsAndZeroEnds)
{
    const auto set = TableSet::build(44100.f);
    ASSERT_TRUE(set);
    struct Case
    {
        const char* name;
        ShapeIndex shape;
        float quarter;      // octave 0 at a quarter cycle
        float threeQuarter; // and at three quarters
        float tolerance;
    };
    // Quarter-cycle values from the series: the square gives (4/pi)(1 - 1/3 + 1/5 - ...) =
    // (4/pi)(pi/4) = 1, and the falling saw gives (2/pi)(pi/4) = 0.5. The triangle gives
    // (8/pi^2)(1 + 1/9 + 1/25 + ...) = 1. The 1e-3 margins allow for the finite partial count,
    // while the one-term sine is held to 1e-6.
    const Case cases[] = {
        {"sawdown_falls", ShapeIndex::Sawdown, 0.5f, -0.5f, 1e-3f},
        {"sawup_rises", ShapeIndex::Sawup, -0.5f, 0.5f, 1e-3f},
        {"sine", ShapeIndex::Sine, 1.f, -1.f, 1e-6f},
        {"square", ShapeIndex::Square, 1.f, -1.f, 1e-3f},
        {"triangle_positive_first", ShapeIndex::Triangle, 1.f, -1.f, 1e-3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const WtBase& shape = set->shape(c.shape);
        const int n = shape.size();
        EXPECT_NEAR(shape.octave(0)[n / 4], c.quarter, c.tolerance);
        EXPECT_NEAR(shape.octave(0)[3 * n / 4], c.threeQuarter, c.tolerance);
        for (int octave = 0; octave < shape.octaveCount(); ++octave)
        {
            // Both ends must be exactly 0 in every octave, not merely close, so entry n equals
            // entry 0.
            EXPECT_EQ(shape.octave(octave)[0], 0.f);
            EXPECT_EQ(shape.octave(octave)[n], 0.f);
        }
    }
}

TEST(WtBase, SineIsTheSamePureSineInEveryOctave)
{
    const auto set = TableSet::build(96000.f);
    const WtBase& sine = set->shape(ShapeIndex::Sine);
    const int n = sine.size();
    // Samples every seventh entry, starting at 0. Every octave keeps at least the fundamental, so
    // the sine must match the same pure sine in all of them.
    for (int octave = 0; octave < sine.octaveCount(); ++octave)
        for (int k = 0; k <= n; k += 7)
            ASSERT_NEAR(sine.octave(octave)[k], std::sin(2.0 * kPi * k / n), 1e-7)
                << "octave " << octave << " entry " << k;
}

TEST(WtBase, IncrementClamp)
{
    // Only constructed, never built: clampIncrement is expected to work without tables.
    Sine sine(44100.f);
    struct Case
    {
        const char* name;
        float in;
        float out;
    };
    // Lower bound 0.5/fs. At the voice rate of 2 fs used in a later test, that is 1 Hz.
    const float minimum = 0.5f / 44100.f;
    // Increments are clamped into [0.5/fs, 0.25]. Values above a quarter cycle per sample drop to
    // 0.25, and zero, negative and NaN inputs all rise to the minimum.
    const Case cases[] = {
        {"above_quarter", 0.3f, 0.25f},
        {"quarter", 0.25f, 0.25f},
        {"zero_raised", 0.f, minimum},
        {"negative_raised", -0.1f, minimum},
        {"nan_raised", std::numeric_limits<float>::quiet_NaN(), minimum},
        {"inside", 0.01f, 0.01f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        float increment = c.in;
        sine.clampIncrement(increment);
        EXPECT_FLOAT_EQ(increment, c.out);
    }
}

TEST(WtBase, SelectedOctaveNeverAliasesAtTheVoiceRate)
{
    // Voices run at 2 fs; octave i holds the harmonics below fs/2 of 13.75 * 2^i Hz.
    for (float fs : {44100.f, 48000.f, 88200.f, 96000.f})
    {
        SCOPED_TRACE(fs);
        Sawdown saw(fs);
        saw.build(fs);
        // The largest clamped increment must select the last octave, which at each of these rates
        // holds a single partial.
        float top = WtBase::kMaxIncrement;
        saw.clampIncrement(top);
        EXPECT_EQ(saw.octaveIndex(top), saw.octaveCount() - 1) << "the top increment";
        // Sweeps from 1 Hz up to fs in 7 % steps. The increment is cycles per voice sample at 2
        // fs, so 440 Hz at 44.1 kHz gives 440 / 88200 = 0.00499. Anything above fs/2 exceeds 0.25
        // and is clamped.
        for (double hz = 1.0; hz < fs; hz *= 1.07)
        {
            float increment = static_cast<float>(hz / (2.0 * fs));
            saw.clampIncrement(increment);
            const int octave = saw.octaveIndex(increment);
            ASSERT_GE(octave, 0);
            ASSERT_LT(octave, saw.octaveCount());
            const int harmonics = static_cast<int>(0.5 * fs / (13.75 * std::exp2(octave)));
            // Top partial in Hz at the voice rate is the partial count times the increment times 2
            // fs. It must stay below fs, the Nyquist limit of 2 fs; for example, a 50-partial
            // octave at 440 Hz reaches 22000 Hz.
            const double topPartialHz = harmonics * static_cast<double>(increment) * 2.0 * fs;
            ASSERT_LT(topPartialHz, fs) << hz << " Hz";
        }
    }
}

TEST(WtBase, InvalidRatesBuildNothing)
{
    // Zero, negative, NaN, infinite and very large rates must all be rejected.
    for (float fs : {0.f, -44100.f, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity(), 1e9f})
    {
        SCOPED_TRACE(fs);
        Sine sine(44100.f);
        // Building an already constructed shape with a rejected rate leaves it with no octaves.
        sine.build(fs);
        EXPECT_EQ(sine.octaveCount(), 0);
        EXPECT_EQ(TableSet::build(fs), nullptr);
    }
}
