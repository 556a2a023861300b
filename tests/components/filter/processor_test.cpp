/*
 * Tests the filter processor through a ModuleRig at 96 kHz. Each FilterRig sets type, cutoff and
 * resonance, starts a note and renders sines, and the measured gain is compared with a response
 * worked out from the matching analog prototype under a prewarped bilinear transform. The theory
 * helpers turn the probe frequency into a complex transfer function, and expectResponses runs a
 * table of cases against one of them, using a fresh rig for each case. The other tests cover when
 * a type change takes effect, clearing state at note-on, the cutoff glide across runs, how far the
 * pins can move cutoff and resonance, bit-exact bypass, running without allocation, and reset.
 */
#include "components/filter/processor.h"

#include "components/modulation/pin_lists.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine/module_rig.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

using namespace Tolvek::Components::Filter;
namespace FilterPin = Tolvek::Components::Modulation::FilterPin;
using Tolvek::Parameter::cutoffConverter;
using Vantle::Test::ModuleRig;
using Vantle::Test::PinDouble;

namespace
{

constexpr double kFs = 96000.0;
// Every theory helper assumes this cutoff, so expectResponses must start each rig with it for the
// two sides to agree.
constexpr double kCutoffHz = 1000.0;
using Complex = std::complex<double>;

// Plain values for kTypeParam. biquadTheoryDb depends on this order: odd biquad types have one
// section and even ones two, and (type - 1) / 2 picks low-pass, high-pass, band-pass or band-stop.
enum Type : int32_t
{
    kOff = 0,
    kLp12 = 1,
    kLp24 = 2,
    kHp12 = 3,
    kHp24 = 4,
    kBp6 = 5,
    kBp12 = 6,
    kBs6 = 7,
    kBs12 = 8,
    kCombSym = 9,
    kCombAsym = 10,
    kAnlgLp12 = 11,
    kAnlgLp24 = 12,
    kAnlgHp12 = 13,
    kAnlgBp = 14,
};

// Fixes the parameter table, component id and rate so that every test and theory helper shares
// kFs.
struct FilterRig : ModuleRig<Processor>
{
    FilterRig()
        : ModuleRig(Tolvek::Parameter::FilterParameters(), Tolvek::Parameter::ComponentId::kFilter,
                    static_cast<float>(kFs))
    {
    }

    void setCutoffHz(double hz)
    {
        // setNormalized takes 0..1, so the frequency goes through the same converter the cutoff
        // parameter uses.
        setNormalized(kCutoffParam, cutoffConverter().toNormalized(static_cast<float>(hz)));
    }

    // Starts a note with the given type, cutoff and resonance knob (0..1).
    void start(int32_t type, double cutoffHz, float resonance)
    {
        // Type and knob values are set before noteOn because the processor only takes a new type
        // at note-on, as TypeChangesOnlyAtTheNextNoteOn shows.
        setPlain(kTypeParam, static_cast<float>(type));
        setCutoffHz(cutoffHz);
        setNormalized(kResonanceParam, resonance);
        noteOn();
    }

    // Gain in dB of one channel for a sine at probeHz, after the filter has settled.
    double gainDb(double probeHz, int channel)
    {
        // 9600 samples (0.1 s) let the filter settle and are left out of the measurement. The
        // following 48000 samples (0.5 s) are measured.
        const std::size_t settle = 9600;
        const std::size_t measure = 48000;
        const auto in = Vantle::Test::makeSine(probeHz, kFs, settle + measure, 0.5);
        std::vector<float> outLeft(in.size()), outRight(in.size());
        // The same sine drives both inputs, so the two channels differ only where the type treats
        // them differently, as CombAsym does.
        render(in, in, outLeft, outRight);
        const std::vector<float>& out = channel == 0 ? outLeft : outRight;
        return Vantle::Test::gainDb(std::span(in).subspan(settle), std::span(out).subspan(settle),
                                    probeHz, kFs);
    }
};

// Bilinear transform with the cutoff prewarped: the digital filter at probeHz has the analog
// prototype's response at this normalized frequency.
double warped(double probeHz, double cutoffHz)
{
    // This is the ratio of prewarped probe to prewarped cutoff. A probe at the cutoff gives
    // exactly 1, which is s = j in the prototype.
    return std::tan(std::numbers::pi * probeHz / kFs) / std::tan(std::numbers::pi * cutoffHz / kFs);
}

// Biquad types 1..8: second-order sections with Q = 0.5 + 15.5 r; the two-section types use
// sqrt(Q) in each of two identical sections.
double biquadTheoryDb(int32_t type, float resonance, double probeHz)
{
    // Resonance 0 gives Q 0.5, 0.5 gives 8.25, and 1 gives 16. With two sections at resonance 0,
    // each section gets Q sqrt(0.5), about 0.707.
    const double q = 0.5 + 15.5 * resonance;
    const bool twoSections = type % 2 == 0;
    const double sectionQ = twoSections ? std::sqrt(q) : q;
    const Complex s(0.0, warped(probeHz, kCutoffHz));
    const Complex den = s * s + s / sectionQ + 1.0;
    Complex num;
    switch ((type - 1) / 2)
    {
    case 0:
        num = 1.0;
        break;
    case 1:
        num = s * s;
        break;
    case 2:
        // Dividing by Q gives unity gain at s = j: the denominator there is j/Q, so the band-pass
        // peaks at 0 dB at the cutoff.
        num = s / sectionQ;
        break;
    default:
        // The band-stop numerator is zero at s = j. Its result is then minus infinity dB, which
        // falls below kNotchDb.
        num = s * s + 1.0;
        break;
    }
    const double mag = std::abs(num / den);
    // Two identical sections in cascade multiply their magnitudes, so the single-section magnitude
    // is squared.
    return 20.0 * std::log10(twoSections ? mag * mag : mag);
}

// Ladder types 11..14 at resonance 0 (no feedback): prewarped one-pole low-passes L and
// high-passes H; the second low-pass pair is blended in by k and the sum levelled by the
// gain compensation, both set by the cutoff.
double ladderTheoryDb(int32_t type, double probeHz)
{
    const Complex s(0.0, warped(probeHz, kCutoffHz));
    const Complex lowPass = 1.0 / (1.0 + s);
    const Complex highPass = s / (1.0 + s);
    // With a cutoff of 1000 Hz at 96 kHz, t is about -15.26. That gives k of about 0.968 and a
    // compensation of about 1.44.
    const double t = std::tan(2.0 * std::numbers::pi * kCutoffHz / kFs - std::numbers::pi / 2.0);
    const double k = t / (t - 0.5);
    const double compensation = std::sqrt(1.0 / std::sqrt(0.25 * k * k + (1 - k) * (1 - k)));
    const Complex y2 = lowPass * lowPass;
    // Blends the two-pole low-pass y2 with the four-pole y2 * y2 by k, then scales the sum by the
    // compensation.
    const Complex mixed = ((1.0 - k) + k * y2) * y2 * compensation;
    Complex h;
    switch (type)
    {
    case kAnlgLp12:
        h = y2;
        break;
    case kAnlgLp24:
        h = mixed;
        break;
    case kAnlgHp12:
        // This high-pass is the two high-pass poles applied to what the blended low-pass leaves
        // out. The default branch, used for kAnlgBp, applies them to the blended low-pass itself.
        h = highPass * highPass * (1.0 - mixed);
        break;
    default:
        h = highPass * highPass * mixed;
        break;
    }
    return 20.0 * std::log10(std::abs(h));
}

// Comb at resonance 1: the input plus itself delayed by half a period of the cutoff (the
// right channel's delayed term inverted for "CombAsym"), scaled by 1/sqrt(2).
double combTheoryDb(int32_t type, int channel, double probeHz)
{
    // 96000 / 2000 gives a delay of 48 samples. At the cutoff the delayed term is a half turn out
    // of phase and cancels the input, and at twice the cutoff it adds to give sqrt(2) times
    // 1/sqrt(2), which is +3 dB.
    const double delay = kFs / (2.0 * kCutoffHz);
    const double sign = type == kCombAsym && channel == 1 ? -1.0 : 1.0;
    const Complex delayed = std::polar(1.0, -2.0 * std::numbers::pi * probeHz / kFs * delay);
    return 20.0 * std::log10(std::abs((1.0 + sign * delayed) * std::sqrt(0.5)));
}

// A channel of 0 reads the left output and 1 the right, as FilterRig::gainDb selects.
struct ResponseCase
{
    int32_t type;
    float resonance;
    double probeHz;
    int channel;
};

// Expected dB below this counts as a zero of the response: the measurement only has to be
// deep, not equal.
constexpr double kNotchDb = -60.0;

// The theory is a plain function pointer, so only lambdas without captures can be passed. Each
// case builds its own rig so that no filter state carries from one case into the next.
void expectResponses(const ResponseCase* begin, const ResponseCase* end,
                     double (*theory)(const ResponseCase&))
{
    for (const ResponseCase* c = begin; c != end; ++c)
    {
        SCOPED_TRACE(testing::Message() << "type " << c->type << " res " << c->resonance << " at "
                                        << c->probeHz << " Hz ch " << c->channel);
        FilterRig rig;
        rig.start(c->type, kCutoffHz, c->resonance);
        const double measured = rig.gainDb(c->probeHz, c->channel);
        const double expected = theory(*c);
        // An expected notch only needs a measured gain below -40 dB. Every other case must match
        // within 0.1 dB.
        if (expected < kNotchDb)
            EXPECT_LT(measured, -40.0);
        else
            EXPECT_NEAR(measured, expected, 0.1);
    }
}

} // namespace

TEST(FilterProcessor, BiquadTypesFollowTheirPrototypes)
{
    const ResponseCase cases[] = {
        // Low-passes pass lows and cut highs; high-passes the reverse.
        {kLp12, 0.f, 125.0, 0},
        {kLp12, 0.f, 1000.0, 0},
        {kLp12, 0.f, 8000.0, 1},
        {kLp12, 0.5f, 1000.0, 0},
        {kLp24, 0.f, 125.0, 0},
        {kLp24, 0.f, 1000.0, 1},
        {kLp24, 0.f, 8000.0, 0},
        {kHp12, 0.f, 125.0, 0},
        {kHp12, 0.f, 1000.0, 0},
        {kHp12, 0.f, 8000.0, 1},
        {kHp24, 0.f, 125.0, 1},
        {kHp24, 0.f, 8000.0, 0},
        {kHp24, 0.5f, 1000.0, 0},
        // Band-pass peaks at the cutoff, band-stop has its zero there.
        {kBp6, 0.f, 1000.0, 0},
        {kBp6, 0.3f, 125.0, 0},
        {kBp6, 0.3f, 1000.0, 1},
        {kBp12, 0.3f, 1000.0, 0},
        {kBp12, 0.3f, 4000.0, 1},
        {kBs6, 0.f, 1000.0, 0},
        {kBs6, 0.f, 125.0, 1},
        {kBs6, 0.f, 4000.0, 0},
        {kBs12, 0.f, 1000.0, 1},
        {kBs12, 0.f, 2000.0, 0},
    };
    // This lambda has no captures, so it converts to the function pointer that expectResponses
    // takes.
    expectResponses(std::begin(cases), std::end(cases),
                    [](const ResponseCase& c)
                    { return biquadTheoryDb(c.type, c.resonance, c.probeHz); });
}

TEST(FilterProcessor, LadderTypesFollowTheirStageEquations)
{
    const ResponseCase cases[] = {
        {kAnlgLp12, 0.f, 125.0, 0}, {kAnlgLp12, 0.f, 1000.0, 1}, {kAnlgLp12, 0.f, 8000.0, 0},
        {kAnlgLp24, 0.f, 125.0, 0}, {kAnlgLp24, 0.f, 1000.0, 0}, {kAnlgLp24, 0.f, 8000.0, 1},
        {kAnlgHp12, 0.f, 125.0, 0}, {kAnlgHp12, 0.f, 1000.0, 1}, {kAnlgHp12, 0.f, 8000.0, 0},
        {kAnlgBp, 0.f, 125.0, 1},   {kAnlgBp, 0.f, 1000.0, 0},   {kAnlgBp, 0.f, 8000.0, 0},
    };
    expectResponses(std::begin(cases), std::end(cases),
                    [](const ResponseCase& c) { return ladderTheoryDb(c.type, c.probeHz); });
}

TEST(FilterProcessor, CombTypesPutNotchesAndPeaksAtTheCutoffHarmonics)
{
    // Half-period delay: CombSym has its first zero at the cutoff and +3 dB at twice it;
    // CombAsym's right channel is the other way round. Both are 0 dB halfway to the cutoff.
    const ResponseCase cases[] = {
        {kCombSym, 1.f, 500.0, 0},   {kCombSym, 1.f, 1000.0, 0},  {kCombSym, 1.f, 2000.0, 0},
        {kCombSym, 1.f, 1000.0, 1},  {kCombSym, 1.f, 2000.0, 1},  {kCombAsym, 1.f, 1000.0, 0},
        {kCombAsym, 1.f, 500.0, 1},  {kCombAsym, 1.f, 1000.0, 1}, {kCombAsym, 1.f, 2000.0, 1},
        {kCombAsym, 1.f, 3000.0, 1},
    };
    expectResponses(std::begin(cases), std::end(cases),
                    [](const ResponseCase& c)
                    { return combTheoryDb(c.type, c.channel, c.probeHz); });
}

TEST(FilterProcessor, OffTypeLeavesTheSignalBitForBit)
{
    FilterRig rig;
    // A low cutoff with high resonance would audibly change the noise under any active type. Only
    // a true bypass can pass the memcmp.
    rig.start(kOff, 300.0, 0.9f);
    // The fixed seed makes the noise the same on every run.
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> noise(-1.f, 1.f);
    std::vector<float> inLeft(1000), inRight(1000);
    for (std::size_t i = 0; i < inLeft.size(); ++i)
    {
        inLeft[i] = noise(generator);
        inRight[i] = noise(generator);
    }
    std::vector<float> outLeft(inLeft.size()), outRight(inLeft.size());
    rig.render(inLeft, inRight, outLeft, outRight);
    // memcmp compares bits rather than float values, so even a sign change on a zero would fail.
    EXPECT_EQ(0, std::memcmp(inLeft.data(), outLeft.data(), inLeft.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(inRight.data(), outRight.data(), inRight.size() * sizeof(float)));
}

TEST(FilterProcessor, TypeChangesOnlyAtTheNextNoteOn)
{
    FilterRig rig;
    rig.start(kLp12, kCutoffHz, 0.f);
    const double lowPassDb = biquadTheoryDb(kLp12, 0.f, 8000.0);
    EXPECT_NEAR(rig.gainDb(8000.0, 0), lowPassDb, 0.1);

    rig.setPlain(kTypeParam, static_cast<float>(kHp12));
    EXPECT_NEAR(rig.gainDb(8000.0, 0), lowPassDb, 0.1) << "a sounding note keeps its type";
    // type() reports the type the sounding note uses, not the value the parameter holds.
    EXPECT_EQ(rig.processor->type(), kLp12);

    rig.noteOn();
    EXPECT_EQ(rig.processor->type(), kHp12);
    EXPECT_NEAR(rig.gainDb(8000.0, 0), biquadTheoryDb(kHp12, 0.f, 8000.0), 0.1);
}

TEST(FilterProcessor, NoteOnClearsTheFilterState)
{
    // Covers one type each from the biquad, comb and ladder families.
    for (int32_t type : {kLp24, kCombSym, kAnlgLp24})
    {
        SCOPED_TRACE(type);
        FilterRig rig;
        rig.start(type, 400.0, 0.9f);
        std::vector<float> in(4800, 0.8f), outLeft(in.size()), outRight(in.size());
        rig.render(in, in, outLeft, outRight);

        rig.noteOn();
        rig.runSilent();
        // Only a cleared state gives exact silence right after the loud input.
        EXPECT_EQ(Vantle::Test::peak(std::span<const float>(rig.left(), 64)), 0.0);
        EXPECT_EQ(Vantle::Test::peak(std::span<const float>(rig.right(), 64)), 0.0);
    }
}

TEST(FilterProcessor, CutoffGlidesOverSixtyFourRunsAndNoteOnJumps)
{
    FilterRig rig;
    // 20 Hz is the bottom of the cutoff range, and 22050 Hz, reached with a normalized value of 1,
    // is the top.
    rig.start(kLp12, 20.0, 0.f);
    rig.runSilent();
    EXPECT_FLOAT_EQ(rig.processor->cutoffHz(), 20.f);

    rig.setNormalized(kCutoffParam, 1.f);
    for (int call = 1; call <= Processor::kRampRuns; ++call)
    {
        rig.runSilent(call % 2 == 0 ? 64 : 17); // one step per run, whatever its length
        // The glide moves linearly in normalized cutoff by 1/64 per run. For example, call 32
        // lands on the converter's plain value for 0.5.
        const float expected = cutoffConverter().toPlain(static_cast<float>(call) / 64.f);
        ASSERT_NEAR(rig.processor->cutoffHz(), expected, expected * 1e-5f) << "call " << call;
        if (call < Processor::kRampRuns)
        {
            ASSERT_LT(rig.processor->cutoffHz(), 22050.f);
        }
    }
    EXPECT_FLOAT_EQ(rig.processor->cutoffHz(), 22050.f);

    rig.setNormalized(kCutoffParam, 0.f);
    // A note-on jumps straight to the target cutoff without gliding, so one run is enough to reach
    // 20 Hz.
    rig.noteOn();
    rig.runSilent();
    EXPECT_FLOAT_EQ(rig.processor->cutoffHz(), 20.f);
}

TEST(FilterProcessor, CutoffPinMovesByTenAndTwoThirdOctavesThenClamps)
{
    struct Case
    {
        const char* name;
        double knobHz;
        float pin;
        double expectedHz;
    };
    // A pin of ±1 moves the cutoff by 32/3, about 10.67 octaves. For example, 100 Hz with a pin of
    // 0.3 rises 3.2 octaves to about 919 Hz.
    const double octaves = 32.0 / 3.0;
    const Case cases[] = {
        {"unmodulated", 1000.0, 0.f, 1000.0},
        {"up_a_third", 100.0, 0.3f, 100.0 * std::exp2(0.3 * octaves)},
        {"down_half", 1000.0, -0.5f, 1000.0 * std::exp2(-0.5 * octaves)},
        {"full_up_clamps_to_22050", 20.0, 1.f, 22050.0},
        {"full_down_clamps_to_20", 22050.0, -1.f, 20.0},
        {"beyond_one_counts_as_one", 100.0, 3.f, 22050.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FilterRig rig;
        PinDouble cutoffPin(c.pin);
        rig.connectTarget(FilterPin::kCutoff, &cutoffPin);
        rig.start(kLp12, c.knobHz, 0.f);
        rig.runSilent();
        EXPECT_NEAR(rig.processor->cutoffHz(), c.expectedHz, c.expectedHz * 1e-4);
    }

    // The modulated cutoff is what the signal sees: 250 Hz raised four octaves is 4 kHz.
    FilterRig rig;
    PinDouble cutoffPin(0.375f);
    rig.connectTarget(FilterPin::kCutoff, &cutoffPin);
    rig.start(kLp12, 250.0, 0.f);
    // At the cutoff, LP12 with Q 0.5 has a magnitude of exactly 0.5, about -6.02 dB. This gain is
    // therefore only measured if the cutoff really moved to 4 kHz.
    EXPECT_NEAR(rig.gainDb(4000.0, 0), 20.0 * std::log10(0.5), 0.1);
}

TEST(FilterProcessor, ResonancePinAddsToTheKnobWithinZeroToOne)
{
    struct Case
    {
        float knob;
        float pin;
        float expected;
    };
    // Knob plus pin is clamped to 0..1: 0.8 + 0.5 becomes 1, 0.3 - 0.5 becomes 0, and 0.4 + 0.2
    // stays 0.6.
    for (const Case& c : {Case{0.8f, 0.5f, 1.f}, Case{0.3f, -0.5f, 0.f}, Case{0.4f, 0.2f, 0.6f}})
    {
        SCOPED_TRACE(testing::Message() << c.knob << " + " << c.pin);
        FilterRig rig;
        PinDouble resonancePin(c.pin);
        rig.connectTarget(FilterPin::kResonance, &resonancePin);
        rig.start(kLp12, kCutoffHz, c.knob);
        rig.runSilent();
        EXPECT_NEAR(rig.processor->resonance(), c.expected, 1e-6f);
    }

    // Full resonance reaches the kernel: Q 16 gives +24 dB at the cutoff.
    FilterRig rig;
    PinDouble resonancePin(0.5f);
    rig.connectTarget(FilterPin::kResonance, &resonancePin);
    rig.start(kLp12, kCutoffHz, 0.8f);
    EXPECT_NEAR(rig.gainDb(kCutoffHz, 0), 20.0 * std::log10(16.0), 0.1);
}

TEST(FilterProcessor, RunsWithoutAllocating)
{
    FilterRig rig;
    PinDouble cutoffPin(0.1f);
    rig.connectTarget(FilterPin::kCutoff, &cutoffPin);
    // The counter starts before the loop, so parameter changes and note-ons are counted along with
    // the runs.
    Vantle::Test::AllocationCounter counter;
    // Goes through every type from kOff to kAnlgBp, with a note-on for each so that the new type
    // takes effect.
    for (int32_t type = kOff; type <= kAnlgBp; ++type)
    {
        rig.setPlain(kTypeParam, static_cast<float>(type));
        rig.noteOn();
        for (int run = 0; run < 8; ++run)
        {
            // The pin rises from 0 to 0.35 over the eight runs, so the cutoff changes while each
            // type renders.
            cutoffPin.value = 0.05f * static_cast<float>(run);
            rig.runSilent();
        }
    }
    EXPECT_EQ(counter.count(), 0u);
}

// Whatever a kernel took in, a reset leaves the filter as a new one: no type until the next
// note-on, then the same output for the same input, sample for sample, with nothing
// allocated.
TEST(FilterProcessor, ResetLeavesANewFilter)
{
    const auto tone = Vantle::Test::makeSine(440.0, kFs, 4096, 0.5);
    for (const int32_t type : {kLp24, kBs12, kCombAsym, kAnlgLp24, kAnlgBp})
        for (const float bad : {std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), 1e35f})
        {
            SCOPED_TRACE(::testing::Message() << "type " << type << ", " << bad);
            FilterRig used;
            used.start(type, 2000.0, 0.9f);
            auto input = tone;
            // One bad value at index 700 in an otherwise clean sine.
            input[700] = bad;
            std::vector<float> left(input.size()), right(input.size());
            used.render(input, input, left, right);
            // A second render at a new cutoff sends the bad sample through again while the cutoff
            // is gliding toward 300 Hz.
            used.setCutoffHz(300.0);
            used.render(input, input, left, right);

            {
                Vantle::Test::AllocationCounter counter;
                used.processor->reset();
                EXPECT_EQ(counter.count(), 0u);
            }
            used.render(tone, tone, left, right);
            // Output equal to input shows that the reset left no active type to filter with.
            EXPECT_EQ(left, tone) << "no type before the next note-on";

            FilterRig fresh;
            // Both rigs start identically, so any difference between them can only come from state
            // left over in the used one.
            used.start(type, 1000.0, 0.5f);
            fresh.start(type, 1000.0, 0.5f);
            std::vector<float> expected(tone.size()), unused(tone.size());
            used.render(tone, tone, left, right);
            // The right channel of the fresh rig goes into a buffer that is never checked; only
            // the left outputs are compared.
            fresh.render(tone, tone, expected, unused);
            EXPECT_EQ(left, expected);
            EXPECT_TRUE(
                std::all_of(left.begin(), left.end(), [](float x) { return std::isfinite(x); }));
        }
}
