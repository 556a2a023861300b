#include "dsplib/dsplib.h"

#include "tests/support/allocation_counter.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace
{

using namespace Vantle::Test;

constexpr double kSampleRate = 48000.0;
constexpr std::size_t kRun = 32;     // the module's longest processing call
constexpr double kRestartPpq = 48.0; // the module rebases restarts to a multiple of 16
constexpr float kSixteenth = 0.0625f;

using GatePtr = std::unique_ptr<TranceGateState, decltype(&trance_gate_destroy)>;

// Drives a gate the way its module does: per call of 32 frames the project
// time is set once, then the frames run one by one.
struct GateRig
{
    GatePtr gate{trance_gate_create(), &trance_gate_destroy};
    double sampleRate;
    double bpm;
    double ppq = kRestartPpq;
    std::vector<float> left, right;
    std::vector<std::uint64_t> positions; // step position after each frame
    int shuffledEntries = 0;

    explicit GateRig(double bpmValue = 120.0, double rate = kSampleRate)
        : sampleRate(rate)
        , bpm(bpmValue)
    {
        trance_gate_set_sample_rate(gate.get(), static_cast<float>(rate));
        trance_gate_set_tempo(gate.get(), static_cast<float>(bpmValue));
        trance_gate_set_mix(gate.get(), 1.f);
        trance_gate_set_contour(gate.get(), 0.f);
        trance_gate_restart(gate.get(), 0.f, 0.f);
    }

    double samplesPerWholeNote() const { return 4.0 * 60.0 / bpm * sampleRate; }

    void fillRow(std::uint64_t row, const std::function<float(std::uint64_t)>& gain)
    {
        for (std::uint64_t s = 0; s < 32; ++s)
            trance_gate_set_step(gate.get(), row, s, gain(s));
    }

    // Runs `frames` frames of a constant (or per-frame) input; the output is
    // then the applied gain for a DC input of 1.
    void run(std::size_t frames, const std::function<float(std::size_t)>& inL,
             const std::function<float(std::size_t)>& inR)
    {
        const double ppqPerSample = bpm / 60.0 / sampleRate;
        for (std::size_t start = 0; start < frames; start += kRun)
        {
            trance_gate_set_project_time(gate.get(), ppq);
            const std::size_t end = std::min(frames, start + kRun);
            for (std::size_t i = start; i < end; ++i)
            {
                const std::size_t t = left.size();
                const AudioFrame in{{inL(t), inR(t), 0.f, 0.f}};
                AudioFrame out{};
                if (trance_gate_process(gate.get(), &in, &out)) ++shuffledEntries;
                left.push_back(out.lanes[0]);
                right.push_back(out.lanes[1]);
                positions.push_back(trance_gate_step_pos(gate.get()));
            }
            ppq += static_cast<double>(end - start) * ppqPerSample;
        }
    }

    void runDc(std::size_t frames)
    {
        run(
            frames, [](std::size_t) { return 1.f; }, [](std::size_t) { return 1.f; });
    }
};

// Lengths of the runs of open (gain > 0.5) and closed samples, skipping the
// first and last run, which the recording may have cut.
struct Runs
{
    std::vector<std::size_t> open, closed;
};

Runs measureRuns(const std::vector<float>& gain)
{
    Runs runs;
    std::size_t start = 0;
    bool first = true;
    for (std::size_t i = 1; i <= gain.size(); ++i)
    {
        const bool changed = i == gain.size() || (gain[i] > 0.5f) != (gain[i - 1] > 0.5f);
        if (!changed) continue;
        if (!first && i != gain.size())
            (gain[start] > 0.5f ? runs.open : runs.closed).push_back(i - start);
        first = false;
        start = i;
    }
    return runs;
}

TEST(TranceGate, ClosedPatternSilencesAndMixZeroPassesUnchanged)
{
    GateRig closed;
    trance_gate_set_contour(closed.gate.get(), 0.01f);
    const std::vector<float> sine = makeSine(440.0, kSampleRate, 9600, 0.9);
    closed.run(
        sine.size(), [&](std::size_t t) { return sine[t]; },
        [&](std::size_t t) { return -sine[t]; });
    EXPECT_EQ(peak(closed.left), 0.0);
    EXPECT_EQ(peak(closed.right), 0.0);

    GateRig dry;
    trance_gate_set_mix(dry.gate.get(), 0.f);
    dry.run(
        sine.size(), [&](std::size_t t) { return sine[t]; },
        [&](std::size_t t) { return sine[t]; });
    for (std::size_t t = 0; t < sine.size(); ++t)
        ASSERT_EQ(dry.left[t], sine[t]) << "frame " << t;
}

// Depth d mixes dry and gated: gain = (1 - d) + d * step, measured as the level
// of a sine once the smoother has settled.
TEST(TranceGate, MixSetsTheLevelOfClosedAndOpenSteps)
{
    struct Case
    {
        const char* name;
        float mix;
        bool open;
    };
    const Case cases[] = {{"half_closed", 0.5f, false},
                          {"half_open", 0.5f, true},
                          {"quarter_closed", 0.25f, false},
                          {"full_open", 1.f, true},
                          {"none_closed", 0.f, false}};
    const std::vector<float> sine = makeSine(1000.0, kSampleRate, 24000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GateRig rig;
        trance_gate_set_contour(rig.gate.get(), 0.01f);
        trance_gate_set_mix(rig.gate.get(), c.mix);
        rig.fillRow(0, [&](std::uint64_t) { return c.open ? 1.f : 0.f; });
        rig.run(
            sine.size(), [&](std::size_t t) { return sine[t]; },
            [&](std::size_t t) { return sine[t]; });
        const double expectDb = toDb((1.0 - c.mix) + c.mix * (c.open ? 1.0 : 0.0));
        const auto settled = [&](const std::vector<float>& v)
        { return std::span(v).subspan(4800); };
        EXPECT_NEAR(gainDb(settled(sine), settled(rig.left), 1000.0, kSampleRate), expectDb, 0.01);
        EXPECT_NEAR(gainDb(settled(sine), settled(rig.right), 1000.0, kSampleRate), expectDb, 0.01);
    }
}

// Alternating open and closed steps: each run lasts one step of host time,
// within the 32-frame resolution of the processing calls.
TEST(TranceGate, StepsFollowTheHostTempo)
{
    struct Case
    {
        const char* name;
        double bpm, sampleRate;
        float speed;
        double expectSamples;
    };
    const Case cases[] = {
        {"sixteenth_120_48k", 120.0, 48000.0, 0.0625f, 6000.0},
        {"eighth_140_44k", 140.0, 44100.0, 0.125f, 9450.0},
        {"thirtysecond_90_48k", 90.0, 48000.0, 0.03125f, 4000.0},
        {"thirtysecond_triplet_120_48k", 120.0, 48000.0, 0.020833334f, 2000.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GateRig rig(c.bpm, c.sampleRate);
        trance_gate_set_speed(rig.gate.get(), c.speed);
        rig.fillRow(0, [](std::uint64_t s) { return s % 2 == 0 ? 1.f : 0.f; });
        rig.runDc(static_cast<std::size_t>(c.expectSamples * 12));
        const Runs runs = measureRuns(rig.left);
        ASSERT_GE(runs.open.size(), 4u);
        ASSERT_GE(runs.closed.size(), 4u);
        for (std::size_t len : runs.open)
            EXPECT_NEAR(static_cast<double>(len), c.expectSamples, kRun);
        for (std::size_t len : runs.closed)
            EXPECT_NEAR(static_cast<double>(len), c.expectSamples, kRun);
    }
}

TEST(TranceGate, HeldHostPositionHoldsTheStep)
{
    GateRig rig;
    trance_gate_set_speed(rig.gate.get(), kSixteenth);
    rig.fillRow(0, [](std::uint64_t s) { return s == 2 ? 1.f : 0.f; });
    rig.runDc(6000 * 2 + 3000);
    ASSERT_EQ(rig.positions.back(), 2u);
    const double bpm = rig.bpm;
    rig.bpm = 0.0; // the host stops: its position stays put
    rig.runDc(48000);
    rig.bpm = bpm;
    for (std::size_t i = rig.positions.size() - 48000; i < rig.positions.size(); ++i)
    {
        ASSERT_EQ(rig.positions[i], 2u);
        ASSERT_EQ(rig.left[i], 1.f);
    }
}

// The count limits the cycle; 0 plays one step and anything above 32 plays 32.
TEST(TranceGate, StepCountSetsTheCycle)
{
    struct Case
    {
        const char* name;
        std::uint64_t count;
        std::uint64_t expectCycle;
    };
    const Case cases[] = {{"zero_acts_as_one", 0, 1},
                          {"one", 1, 1},
                          {"eight", 8, 8},
                          {"thirty_two", 32, 32},
                          {"forty_acts_as_32", 40, 32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GateRig rig;
        trance_gate_set_speed(rig.gate.get(), 0.0078125f); // 750 samples a step
        trance_gate_set_step_count(rig.gate.get(), c.count);
        rig.runDc(750 * 70 + 375);
        std::vector<std::uint64_t> visited{rig.positions.front()};
        for (std::uint64_t p : rig.positions)
            if (p != visited.back()) visited.push_back(p);
        if (c.expectCycle == 1)
        {
            EXPECT_EQ(visited, std::vector<std::uint64_t>{0});
            continue;
        }
        ASSERT_EQ(visited.size(), 71u);
        for (std::size_t i = 0; i < visited.size(); ++i)
            ASSERT_EQ(visited[i], i % c.expectCycle) << "step " << i;
    }
}

// Swing delays one step of each group: it stays closed for the first
// 0.75 * shuffle of its length. Only 1/16 to 1/128 grids swing.
TEST(TranceGate, ShuffleDelaysTheOffbeatSteps)
{
    struct Case
    {
        const char* name;
        float speed, shuffle;
        std::uint64_t group, shuffledIndex; // shuffled when position % group == index
    };
    const Case cases[] = {
        {"sixteenth_full", 0.0625f, 1.f, 2, 1},
        {"sixteenth_half", 0.0625f, 0.5f, 2, 1},
        {"thirtysecond_full", 0.03125f, 1.f, 4, 2},
        {"sixtyfourth_full", 0.015625f, 1.f, 8, 4},
        {"hundredtwentyeighth_full", 0.0078125f, 1.f, 16, 8},
        {"eighth_never_swings", 0.125f, 1.f, 1, 1},
        {"sixteenth_no_shuffle", 0.0625f, 0.f, 2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GateRig rig;
        trance_gate_set_speed(rig.gate.get(), c.speed);
        trance_gate_set_shuffle(rig.gate.get(), c.shuffle);
        rig.fillRow(0, [](std::uint64_t) { return 1.f; });
        const double stepSamples = c.speed * rig.samplesPerWholeNote();
        rig.runDc(static_cast<std::size_t>(stepSamples * 33));

        // Closed samples per step position, over one full 32-step cycle after step 0.
        std::vector<double> closed(32, 0.0);
        for (std::size_t i = 0; i < rig.left.size(); ++i)
            if (rig.left[i] < 0.5f) closed[rig.positions[i]] += 1.0;
        for (std::uint64_t s = 1; s < 32; ++s)
        {
            SCOPED_TRACE(s);
            const bool shuffled = c.shuffle > 0.f && s % c.group == c.shuffledIndex;
            const double expect = shuffled ? 0.75 * c.shuffle * stepSamples : 0.0;
            EXPECT_NEAR(closed[s], expect, kRun + 1.0);
        }
        // Entering a shuffled step is reported whatever the amount.
        const bool canSwing = c.group > 1;
        EXPECT_EQ(rig.shuffledEntries, canSwing ? 32 / static_cast<int>(c.group) : 0);
    }
}

// Stereo picks the right row; width blends the rows: each channel opens to the
// other's gain scaled by (1 - width).
TEST(TranceGate, StereoRowsAndWidth)
{
    struct Case
    {
        const char* name;
        bool stereo;
        float width, row0, row1;
        float expectL, expectR;
    };
    const Case cases[] = {
        {"mono_right_follows_row0", false, 1.f, 1.f, 0.f, 1.f, 1.f},
        {"mono_ignores_row1", false, 1.f, 0.f, 1.f, 0.f, 0.f},
        {"stereo_independent_left", true, 1.f, 1.f, 0.f, 1.f, 0.f},
        {"stereo_independent_right", true, 1.f, 0.f, 1.f, 0.f, 1.f},
        {"width0_opens_left_with_right", true, 0.f, 0.f, 1.f, 1.f, 1.f},
        {"width0_opens_right_with_left", true, 0.f, 1.f, 0.f, 1.f, 1.f},
        {"width_half_from_right", true, 0.5f, 0.f, 1.f, 0.5f, 1.f},
        {"width_half_from_left", true, 0.5f, 1.f, 0.f, 1.f, 0.5f},
        {"width0_both_closed", true, 0.f, 0.f, 0.f, 0.f, 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GateRig rig;
        trance_gate_set_stereo(rig.gate.get(), c.stereo);
        trance_gate_set_width(rig.gate.get(), c.width);
        rig.fillRow(0, [&](std::uint64_t) { return c.row0; });
        rig.fillRow(1, [&](std::uint64_t) { return c.row1; });
        rig.runDc(3000);
        EXPECT_FLOAT_EQ(rig.left.back(), c.expectL);
        EXPECT_FLOAT_EQ(rig.right.back(), c.expectR);
    }
}

// The contour is the time the gain needs to move to within e^-5 of a new step.
TEST(TranceGate, ContourSetsTheGainSlewTime)
{
    for (float contour : {0.002f, 0.01f, 0.05f})
    {
        SCOPED_TRACE(contour);
        GateRig rig;
        trance_gate_set_contour(rig.gate.get(), contour);
        trance_gate_set_speed(rig.gate.get(), 0.25f); // 24000 samples a step
        rig.fillRow(0, [](std::uint64_t s) { return s % 2 == 0 ? 1.f : 0.f; });
        rig.runDc(24000 * 3);
        const float e5 = std::exp(-5.f);
        // Falling edge after step 0, rising edge after step 1. A slow smoother
        // can stall a few ulps short of its target, so the edge is the first
        // change from the settled value.
        for (const bool falling : {true, false})
        {
            const std::size_t before = falling ? 24000 - kRun : 48000 - kRun;
            std::size_t edge = before;
            while (rig.left[edge] == rig.left[before])
                ++edge;
            std::size_t settled = edge;
            while (falling ? rig.left[settled] > e5 : rig.left[settled] < 1.f - e5)
                ++settled;
            EXPECT_NEAR(static_cast<double>(settled - edge + 1), contour * kSampleRate, 1.5)
                << (falling ? "falling" : "rising");
        }
    }
}

// Delay 1/4 from a restart on a 16-quarter boundary: one quarter note of dry
// input, then the gate takes over from the dry level.
TEST(TranceGate, StartDelayPassesOneQuarterThenGatesFromDry)
{
    GateRig rig;
    trance_gate_set_contour(rig.gate.get(), 0.01f);
    trance_gate_restart(rig.gate.get(), 0.25f, 0.f);
    const std::vector<float> sine = makeSine(330.0, kSampleRate, 24000 + 4800, 0.7);
    rig.run(
        sine.size(), [](std::size_t) { return 1.f; }, [&](std::size_t t) { return sine[t]; });

    std::size_t dryEnd = 0;
    while (dryEnd < sine.size() && rig.right[dryEnd] == sine[dryEnd] && rig.left[dryEnd] == 1.f)
        ++dryEnd;
    EXPECT_NEAR(static_cast<double>(dryEnd), 24000.0, kRun);
    EXPECT_GT(rig.left[dryEnd], 0.97f) << "the gate must close from the dry level";
    EXPECT_LT(rig.left[dryEnd + 480], std::exp(-5.f) * 1.05f);
}

TEST(TranceGate, DelayCopiesTheWholeFrame)
{
    GatePtr gate(trance_gate_create(), &trance_gate_destroy);
    trance_gate_restart(gate.get(), 1.f, 0.f);
    trance_gate_set_project_time(gate.get(), 16.0);
    const AudioFrame in{{0.1f, 0.2f, 0.3f, 0.4f}};
    AudioFrame out{};
    EXPECT_FALSE(trance_gate_process(gate.get(), &in, &out));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out.lanes[i], in.lanes[i]);
}

// Fade-in 1 (a whole note, 96000 samples at 120 BPM): the depth grows linearly
// with host time from 0 to the mix, then stays there.
TEST(TranceGate, FadeInRampsTheDepthOverItsLength)
{
    GateRig rig;
    trance_gate_restart(rig.gate.get(), 0.f, 1.f);
    rig.runDc(96000 * 2 + 5000);
    for (double fraction : {0.1, 0.25, 0.5, 0.75, 0.9})
    {
        SCOPED_TRACE(fraction);
        const auto t = static_cast<std::size_t>(fraction * 96000.0);
        EXPECT_NEAR(rig.left[t], 1.0 - fraction, (kRun + 1.0) / 96000.0);
    }
    for (std::size_t t = 96000 + kRun; t < rig.left.size(); ++t)
        ASSERT_EQ(rig.left[t], 0.f) << "frame " << t;
}

// Calls that would have written or read out of bounds, or stopped the process,
// leave the gate exactly as it was: its output matches an untouched twin.
TEST(TranceGate, OutOfRangeCallsLeaveTheStateUnchanged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    struct Case
    {
        const char* name;
        std::function<void(TranceGateState*)> call;
    };
    const Case cases[] = {
        {"row_2", [](TranceGateState* g) { trance_gate_set_step(g, 2, 0, 1.f); }},
        {"step_32", [](TranceGateState* g) { trance_gate_set_step(g, 0, 32, 1.f); }},
        {"row_and_step_max", [&](TranceGateState* g) { trance_gate_set_step(g, huge, huge, 1.f); }},
        {"position_32", [](TranceGateState* g) { trance_gate_set_step_pos(g, 32); }},
        {"position_max", [&](TranceGateState* g) { trance_gate_set_step_pos(g, huge); }},
        {"speed_zero", [](TranceGateState* g) { trance_gate_set_speed(g, 0.f); }},
        {"speed_negative", [](TranceGateState* g) { trance_gate_set_speed(g, -0.0625f); }},
        {"speed_nan", [&](TranceGateState* g) { trance_gate_set_speed(g, nan); }},
    };
    const auto setUp = [](GateRig& rig)
    {
        trance_gate_set_speed(rig.gate.get(), 0.015625f);
        trance_gate_set_shuffle(rig.gate.get(), 0.5f);
        trance_gate_set_stereo(rig.gate.get(), true);
        rig.fillRow(0, [](std::uint64_t s) { return s % 3 == 0 ? 1.f : 0.f; });
        rig.fillRow(1, [](std::uint64_t s) { return s % 5 == 0 ? 0.f : 0.5f; });
        rig.runDc(10000);
    };
    GateRig reference;
    setUp(reference);
    reference.runDc(60000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GateRig rig;
        setUp(rig);
        c.call(rig.gate.get());
        rig.runDc(60000);
        ASSERT_EQ(rig.left, reference.left);
        ASSERT_EQ(rig.right, reference.right);
        ASSERT_EQ(rig.positions, reference.positions);
    }
}

// Shrinking the count below the current step must not let the position run on
// past the pattern: the next step starts the cycle again.
TEST(TranceGate, ShrinkingTheCountRestartsTheCycle)
{
    GateRig rig;
    trance_gate_set_speed(rig.gate.get(), 0.0078125f);
    trance_gate_set_step_pos(rig.gate.get(), 20);
    trance_gate_set_step_count(rig.gate.get(), 8);
    rig.runDc(750 * 20);
    EXPECT_EQ(rig.positions.front(), 20u);
    std::vector<std::uint64_t> visited{rig.positions.front()};
    for (std::uint64_t p : rig.positions)
        if (p != visited.back()) visited.push_back(p);
    ASSERT_GE(visited.size(), 10u);
    for (std::size_t i = 1; i < visited.size(); ++i)
        EXPECT_EQ(visited[i], (i - 1) % 8);
}

// The preset decides where the gain starts after silence: open while a start
// delay is pending (the gate then closes from the dry level), closed otherwise.
// A reset puts everything back to a new gate's at the same rate: pattern,
// settings, clocks and smoother. Set up again the same way, it then gates
// exactly as a new one, whatever tempo and position it was given before.
TEST(TranceGate, ResetLeavesANewGateAtTheSameRate)
{
    GateRig used;
    used.fillRow(0, [](std::uint64_t s) { return s % 3 == 0 ? 1.f : 0.f; });
    trance_gate_set_speed(used.gate.get(), kSixteenth);
    trance_gate_set_shuffle(used.gate.get(), 0.7f);
    trance_gate_set_contour(used.gate.get(), 0.02f);
    trance_gate_set_tempo(used.gate.get(), std::numeric_limits<float>::quiet_NaN());
    used.ppq = std::numeric_limits<double>::infinity();
    used.runDc(4000);

    trance_gate_reset(used.gate.get());
    EXPECT_EQ(trance_gate_step_pos(used.gate.get()), 0u);
    const AudioFrame in{{1.f, 1.f, 0.f, 0.f}};
    AudioFrame out{};
    trance_gate_process(used.gate.get(), &in, &out);
    EXPECT_EQ(out.lanes[0], 0.5f) << "all steps closed at mix 0.5, nothing smoothed";

    GateRig fresh;
    trance_gate_reset(used.gate.get());
    for (GateRig* rig : {&used, &fresh})
    {
        trance_gate_set_tempo(rig->gate.get(), 120.f);
        trance_gate_set_mix(rig->gate.get(), 1.f);
        trance_gate_set_contour(rig->gate.get(), 0.f);
        trance_gate_restart(rig->gate.get(), 0.f, 0.f);
        rig->fillRow(0, [](std::uint64_t s) { return s % 2 == 0 ? 1.f : 0.f; });
        rig->ppq = kRestartPpq;
        rig->left.clear();
        rig->right.clear();
        rig->runDc(9600);
    }
    EXPECT_EQ(used.left, fresh.left);
    EXPECT_EQ(used.right, fresh.right);
}

TEST(TranceGate, ResetSmootherPresetsOpenOnlyWhileDelayed)
{
    const AudioFrame in{{1.f, 1.f, 0.f, 0.f}};
    AudioFrame out{};

    GateRig plain;
    trance_gate_set_contour(plain.gate.get(), 0.05f);
    plain.fillRow(0, [](std::uint64_t) { return 1.f; });
    plain.runDc(20000);
    ASSERT_GT(plain.left.back(), 0.9999f);
    plain.fillRow(0, [](std::uint64_t) { return 0.f; });
    trance_gate_reset_smoother(plain.gate.get());
    trance_gate_process(plain.gate.get(), &in, &out);
    EXPECT_EQ(out.lanes[0], 0.f);

    GateRig delayed;
    trance_gate_set_contour(delayed.gate.get(), 0.05f);
    delayed.runDc(100);
    ASSERT_EQ(delayed.left.back(), 0.f);
    trance_gate_set_delay(delayed.gate.get(), 0.25f);
    trance_gate_set_project_time(delayed.gate.get(), 48.9); // delay pending
    trance_gate_process(delayed.gate.get(), &in, &out);
    trance_gate_set_project_time(delayed.gate.get(), 49.0); // delay over
    trance_gate_reset_smoother(delayed.gate.get());
    trance_gate_process(delayed.gate.get(), &in, &out);
    EXPECT_NEAR(out.lanes[0], std::exp(-1.f / (0.05f * 0.2f * 48000.f)), 1e-5f);
}

TEST(TranceGate, ProcessingAllocatesNothing)
{
    GateRig rig;
    trance_gate_set_contour(rig.gate.get(), 0.01f);
    rig.fillRow(0, [](std::uint64_t s) { return s % 2 ? 1.f : 0.f; });
    rig.left.reserve(1 << 16);
    rig.right.reserve(1 << 16);
    rig.positions.reserve(1 << 16);
    AllocationCounter counter;
    trance_gate_restart(rig.gate.get(), 0.0625f, 0.25f);
    trance_gate_set_speed(rig.gate.get(), kSixteenth);
    trance_gate_set_contour(rig.gate.get(), 0.02f);
    trance_gate_reset_smoother(rig.gate.get());
    rig.runDc(48000);
    EXPECT_EQ(counter.count(), 0u);
}

} // namespace
