#include "dsplib/dsplib.h"

#include "tests/dsplib/one_pole_theory.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <vector>

namespace
{

using namespace Vantle::Test;

constexpr float kSampleRate = 48000.f;
// Far above any audio rate: the low-pass coefficient rounds to exactly 1, so
// with a 0 Hz low cut the wet path is bit-transparent and timing is exact.
constexpr float kOpenHiCutHz = 1e12f;

using DelayPtr = std::unique_ptr<StereoDelayState, decltype(&stereo_delay_destroy)>;

struct Wet
{
    std::vector<float> left, right;
};

struct DelayRig
{
    DelayPtr delay{stereo_delay_create(), &stereo_delay_destroy};
    std::size_t frames = 0; // frames processed so far

    explicit DelayRig(std::uint64_t ringLength, float loCutHz = 0.f, float hiCutHz = kOpenHiCutHz,
                      float feedback = 0.f)
    {
        stereo_delay_resize(get(), ringLength);
        stereo_delay_set_sample_rate(get(), kSampleRate);
        stereo_delay_set_lo_cut(get(), loCutHz);
        stereo_delay_set_hi_cut(get(), hiCutHz);
        stereo_delay_set_feedback(get(), feedback);
    }

    StereoDelayState* get() const { return delay.get(); }

    void setTimes(float left, float right) const
    {
        stereo_delay_set_time_left(get(), left);
        stereo_delay_set_time_right(get(), right);
    }

    // Inputs are functions of the running frame number.
    Wet run(std::size_t n, const std::function<float(std::size_t)>& inL,
            const std::function<float(std::size_t)>& inR)
    {
        Wet wet;
        wet.left.reserve(n);
        wet.right.reserve(n);
        for (std::size_t i = 0; i < n; ++i, ++frames)
        {
            const AudioFrame in{{inL(frames), inR(frames), 0.f, 0.f}};
            AudioFrame out{};
            stereo_delay_process(get(), &in, &out);
            wet.left.push_back(out.lanes[0]);
            wet.right.push_back(out.lanes[1]);
        }
        return wet;
    }

    Wet run(std::size_t n, const std::function<float(std::size_t)>& in) { return run(n, in, in); }
};

std::function<float(std::size_t)> impulseAt(std::size_t at, float value = 1.f)
{
    return [=](std::size_t t) { return t == at ? value : 0.f; };
}

float silence(std::size_t)
{
    return 0.f;
}

// Centre of gravity of the wet signal and its total: where and how much of an
// impulse came back.
std::pair<double, double> centroidAndSum(const std::vector<float>& x)
{
    double sum = 0.0, moment = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        sum += x[i];
        moment += static_cast<double>(i) * x[i];
    }
    return {sum != 0.0 ? moment / sum : -1.0, sum};
}

TEST(StereoDelay, ImpulseComesBackOnceAtTheTarget)
{
    struct Case
    {
        const char* name;
        std::uint64_t ring;
        float timeL, timeR;
        double expectL, expectR;
    };
    const Case cases[] = {
        {"quarter_and_eighth_ring", 48000, 0.25f, 0.125f, 12000.0, 6000.0},
        {"half_ring_both", 48000, 0.5f, 0.5f, 24000.0, 24000.0},
        {"zero_is_one_full_ring", 8000, 0.f, 0.f, 8000.0, 8000.0},
        {"fractional_interpolates", 8000, 0.1250625f, 0.0625f, 1000.5, 500.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DelayRig rig(c.ring);
        rig.setTimes(c.timeL, c.timeR);
        stereo_delay_reset_heads(rig.get());
        const Wet wet =
            rig.run(static_cast<std::size_t>(std::max(c.expectL, c.expectR)) + 3000, impulseAt(0));
        for (const auto& [channel, expect] :
             {std::pair{&wet.left, c.expectL}, std::pair{&wet.right, c.expectR}})
        {
            const auto [centroid, sum] = centroidAndSum(*channel);
            EXPECT_NEAR(centroid, expect, 0.01);
            // Head positions are floats: near 8000 they resolve 1/2048 sample.
            EXPECT_NEAR(sum, 1.0, 1e-3);
            for (std::size_t t = 0; t < channel->size(); ++t)
            {
                if (std::fabs(static_cast<double>(t) - expect) >= 1.0)
                {
                    ASSERT_EQ((*channel)[t], 0.f) << "stray output at " << t;
                }
            }
        }
    }
}

// Across a whole ring cycle the wet signal is the input shifted by exactly the
// target: no sample repeated or dropped when the write index passes the head's
// fold point.
TEST(StereoDelay, WetIsTheExactlyDelayedInputAcrossTheRingFold)
{
    for (const double delay : {1000.0, 1000.5, 7000.0})
    {
        SCOPED_TRACE(delay);
        DelayRig rig(8000);
        rig.setTimes(static_cast<float>(delay / 8000.0), static_cast<float>(delay / 8000.0));
        stereo_delay_reset_heads(rig.get());
        const std::vector<float> in = makeSine(441.0, kSampleRate, 8000 * 3, 0.5);
        const Wet wet = rig.run(in.size(), [&](std::size_t t) { return in[t]; });
        const auto d = static_cast<std::size_t>(delay);
        const float frac = static_cast<float>(delay - static_cast<double>(d));
        for (std::size_t t = d + 1; t < in.size(); ++t)
        {
            const float expect = in[t - d] + frac * (in[t - d - 1] - in[t - d]);
            // A repeated or dropped sample would be off by about 0.03 here.
            ASSERT_NEAR(wet.left[t], expect, 2e-5f) << "frame " << t;
            ASSERT_EQ(wet.right[t], wet.left[t]);
        }
    }
}

// Tone bursts: each pass through the loop scales the echo by the feedback and
// the wet filters' gain at the tone's frequency.
TEST(StereoDelay, EchoesDecayByTheFeedbackPerRepeat)
{
    struct Case
    {
        const char* name;
        float loCutHz, hiCutHz, feedback;
    };
    const Case cases[] = {
        {"open_filters", 0.f, kOpenHiCutHz, 0.75f},
        {"module_widest_filters", 20.f, 22050.f, 0.75f},
        {"narrow_band_half_feedback", 300.f, 3000.f, 0.5f},
    };
    constexpr double kToneHz = 1000.0;
    constexpr std::size_t kDelay = 12000, kBurst = 4800;
    const std::vector<float> burst = makeSine(kToneHz, kSampleRate, kBurst);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DelayRig rig(48000, c.loCutHz, c.hiCutHz, c.feedback);
        rig.setTimes(0.25f, 0.25f);
        stereo_delay_reset_heads(rig.get());
        const Wet wet =
            rig.run(kDelay * 5, [&](std::size_t t) { return t < kBurst ? burst[t] : 0.f; });
        const auto echoDb = [&](std::size_t k)
        {
            const auto middle = std::span(wet.left).subspan(k * kDelay + 1200, 2400);
            return toDb(toneAmplitude(middle, kToneHz, kSampleRate));
        };
        const double filtersDb = rcOnePoleGainDb(c.loCutHz, kSampleRate, true, kToneHz) +
                                 rcOnePoleGainDb(c.hiCutHz, kSampleRate, false, kToneHz);
        EXPECT_NEAR(echoDb(1), filtersDb, 0.02);
        for (std::size_t k = 1; k < 4; ++k)
            EXPECT_NEAR(echoDb(k + 1) - echoDb(k), toDb(c.feedback) + filtersDb, 0.02)
                << "repeat " << k;
    }
}

TEST(StereoDelay, ZeroFeedbackGivesASingleEcho)
{
    DelayRig rig(48000, 20.f, 22050.f, 0.f);
    rig.setTimes(0.25f, 0.25f);
    stereo_delay_reset_heads(rig.get());
    const std::vector<float> burst = makeSine(1000.0, kSampleRate, 4800);
    const Wet wet =
        rig.run(36000, [&](std::size_t t) { return t < burst.size() ? burst[t] : 0.f; });
    const double filtersDb = rcOnePoleGainDb(20.0, kSampleRate, true, 1000.0) +
                             rcOnePoleGainDb(22050.0, kSampleRate, false, 1000.0);
    EXPECT_NEAR(rmsDb(std::span(wet.left).subspan(12000 + 1200, 2400)),
                toDb(std::sqrt(0.5)) + filtersDb, 0.02);
    EXPECT_LT(peak(std::span(wet.left).subspan(24000, 12000)), 1e-6);
}

// Wet filters measured with sines against the RC one-pole pair.
TEST(StereoDelay, WetFiltersShapeTheEcho)
{
    struct Case
    {
        const char* name;
        float loCutHz, hiCutHz;
        double probeHz;
    };
    const Case cases[] = {
        {"lo_cut_at_cutoff", 200.f, kOpenHiCutHz, 200.0},
        {"lo_cut_octave_below", 200.f, kOpenHiCutHz, 100.0},
        {"hi_cut_at_cutoff", 0.f, 2000.f, 2000.0},
        {"hi_cut_two_octaves_up", 0.f, 2000.f, 8000.0},
        {"band_middle", 100.f, 10000.f, 1000.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DelayRig rig(48000, c.loCutHz, c.hiCutHz);
        rig.setTimes(0.01f, 0.01f);
        stereo_delay_reset_heads(rig.get());
        const std::vector<float> in = makeSine(c.probeHz, kSampleRate, 48000);
        const Wet wet = rig.run(in.size(), [&](std::size_t t) { return in[t]; });
        const auto tail = [](const std::vector<float>& v) { return std::span(v).subspan(24000); };
        const double expect = rcOnePoleGainDb(c.loCutHz, kSampleRate, true, c.probeHz) +
                              rcOnePoleGainDb(c.hiCutHz, kSampleRate, false, c.probeHz);
        EXPECT_NEAR(gainDb(tail(in), tail(wet.left), c.probeHz, kSampleRate), expect, 0.02);
        EXPECT_NEAR(gainDb(tail(in), tail(wet.right), c.probeHz, kSampleRate), expect, 0.02);
    }
}

// With the input a ramp (value = frame number) and transparent filters, the wet
// value names the frame it was written at, so t - wet is the head's distance.
struct DistanceProbe
{
    DelayRig rig{8000};

    std::vector<double> run(std::size_t n)
    {
        const std::size_t start = rig.frames;
        const auto ramp = [](std::size_t t) { return static_cast<float>(t); };
        const Wet wet = rig.run(n, ramp, ramp);
        std::vector<double> distance(n);
        for (std::size_t i = 0; i < n; ++i)
            distance[i] = static_cast<double>(start + i) - wet.left[i];
        return distance;
    }
};

// A new time moves the head at 0.7 (longer) or 1.3 (shorter) times normal
// speed, so the distance changes 0.3 samples per sample, then snaps onto the
// target once within one sample of it.
TEST(StereoDelay, HeadGlidesToANewTimeThenSnaps)
{
    struct Case
    {
        const char* name;
        double from, to, startWrite;
    };
    const Case cases[] = {
        {"longer_at_0_7", 1000.0, 4000.0, 3000.0},
        {"shorter_at_1_3", 4000.0, 1000.0, 4000.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DistanceProbe probe;
        probe.rig.setTimes(static_cast<float>(c.from / 8000.0), 0.f);
        stereo_delay_reset_heads(probe.rig.get());
        const std::vector<double> before = probe.run(8000 + static_cast<std::size_t>(c.startWrite));
        ASSERT_NEAR(before.back(), c.from, 0.01);

        probe.rig.setTimes(static_cast<float>(c.to / 8000.0), 0.f);
        const std::vector<double> d = probe.run(12000);
        const double direction = c.to > c.from ? 1.0 : -1.0;
        std::size_t glideEnd = 0;
        while (glideEnd < d.size() && std::fabs(d[glideEnd] - c.to) > 0.01)
            ++glideEnd;
        ASSERT_LT(glideEnd, d.size()) << "never reached the target";

        // Speed: least-squares slope of the distance over the glide.
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        const double n = static_cast<double>(glideEnd);
        for (std::size_t i = 0; i < glideEnd; ++i)
        {
            const double x = static_cast<double>(i);
            sx += x;
            sy += d[i];
            sxx += x * x;
            sxy += x * d[i];
        }
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        EXPECT_NEAR(slope, 0.3 * direction, 0.002);
        EXPECT_NEAR(n, (std::fabs(c.to - c.from) - 1.0) / 0.3, 0.01 * n);
        EXPECT_LE(std::fabs(d[glideEnd - 1] - c.to), 1.0 + 0.3) << "snapped from within a sample";
        for (std::size_t i = glideEnd; i < d.size(); ++i)
            ASSERT_NEAR(d[i], c.to, 0.01) << "frame " << i;
    }
}

// A target beyond the ring is never reached: the head keeps gliding.
TEST(StereoDelay, TargetBeyondTheRingKeepsGliding)
{
    DistanceProbe probe;
    probe.rig.setTimes(0.125f, 0.f);
    stereo_delay_reset_heads(probe.rig.get());
    probe.run(9000);
    probe.rig.setTimes(1.5f, 0.f);
    const std::vector<double> d = probe.run(40000);
    // While the head crosses the write index it blends newest and oldest
    // samples, so a few frames per lap read no clean distance.
    std::size_t gliding = 0;
    for (std::size_t i = 1; i < d.size(); ++i)
        gliding += std::fabs(std::remainder(d[i] - d[i - 1], 8000.0) - 0.3) < 0.01 ? 1 : 0;
    EXPECT_GT(static_cast<double>(gliding), 0.995 * static_cast<double>(d.size()));
}

// Growing the ring keeps what it holds and adds silence: with time 0 the head
// reads slot k at frame k, so the old samples come back at their old slots.
TEST(StereoDelay, GrowingKeepsTheRingAndAddsSilence)
{
    DelayRig rig(8000);
    rig.run(8000, [](std::size_t t) { return t == 100 ? 0.5f : (t == 7999 ? -0.25f : 0.f); });
    ASSERT_TRUE(stereo_delay_resize(rig.get(), 133974));
    rig.setTimes(0.f, 0.f);
    stereo_delay_reset_heads(rig.get());
    const Wet wet = rig.run(133974, silence);
    for (std::size_t t = 0; t < wet.left.size(); ++t)
    {
        const float expect = t == 100 ? 0.5f : (t == 7999 ? -0.25f : 0.f);
        ASSERT_EQ(wet.left[t], expect) << "slot " << t;
        ASSERT_EQ(wet.right[t], expect) << "slot " << t;
    }
}

// Shrinking below the write index or the read head would have read and written
// past the rings. The positions now wrap into the new ring; the module then
// places the heads and the delay works at the new size.
TEST(StereoDelay, ShrinkingBelowThePositionsStaysInsideTheRing)
{
    struct Case
    {
        const char* name;
        std::uint64_t newLength;
    };
    // After 7000 frames at time 0.5 the write index is 7000 and the head 3000.
    const Case cases[] = {{"below_both", 2000},
                          {"at_the_write_index", 7000},
                          {"at_the_read_head", 3000},
                          {"single_slot", 1}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-1.f, 1.f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DelayRig rig(8000, 20.f, 20000.f, 0.5f);
        rig.setTimes(0.5f, 0.5f);
        stereo_delay_reset_heads(rig.get());
        rig.run(7000, [&](std::size_t) { return noise(rng); });
        stereo_delay_resize(rig.get(), c.newLength);
        const Wet before = rig.run(3000, [&](std::size_t) { return noise(rng); });
        for (float v : before.left)
            ASSERT_TRUE(std::isfinite(v));

        if (c.newLength < 4) continue;
        stereo_delay_set_feedback(rig.get(), 0.f);
        stereo_delay_set_lo_cut(rig.get(), 0.f);
        stereo_delay_set_hi_cut(rig.get(), kOpenHiCutHz);
        rig.setTimes(0.25f, 0.25f);
        stereo_delay_reset_heads(rig.get());
        stereo_delay_clear(rig.get());
        const Wet wet = rig.run(c.newLength, impulseAt(rig.frames));
        EXPECT_NEAR(centroidAndSum(wet.left).first, 0.25 * static_cast<double>(c.newLength), 0.01);
    }
}

TEST(StereoDelay, ClearSilencesTheWetOutputAtOnce)
{
    DelayRig rig(48000, 20.f, 22050.f, 0.75f);
    rig.setTimes(0.01f, 0.02f);
    stereo_delay_reset_heads(rig.get());
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> noise(-1.f, 1.f);
    const Wet loud = rig.run(10000, [&](std::size_t) { return noise(rng); });
    ASSERT_GT(rms(loud.left), 0.1);
    stereo_delay_clear(rig.get());
    const Wet after = rig.run(48000, silence);
    EXPECT_EQ(peak(after.left), 0.0);
    EXPECT_EQ(peak(after.right), 0.0);
}

// A reset forgets a NaN the feedback path keeps circulating and where the rings
// were written: the delay then echoes as a new one with the same settings.
TEST(StereoDelay, ResetPlaysAsANewDelay)
{
    DelayRig used(4800, 20.f, 12000.f, 0.9f);
    used.setTimes(0.05f, 0.1f);
    stereo_delay_reset_heads(used.get());
    used.run(1000, impulseAt(300, std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(std::isnan(used.run(1000, silence).left.back()));

    stereo_delay_reset(used.get());
    stereo_delay_reset_heads(used.get());
    DelayRig fresh(4800, 20.f, 12000.f, 0.9f);
    fresh.setTimes(0.05f, 0.1f);
    stereo_delay_reset_heads(fresh.get());
    const auto input = [](std::size_t t) { return std::sin(0.01f * static_cast<float>(t % 9000)); };
    used.frames = 0;
    const Wet after = used.run(9600, input);
    const Wet expected = fresh.run(9600, input);
    EXPECT_EQ(after.left, expected.left);
    EXPECT_EQ(after.right, expected.right);
    EXPECT_GT(peak(after.left), 0.1);
}

// Calls outside the documented ranges leave the delay exactly as it was: its
// output matches an untouched twin's.
TEST(StereoDelay, OutOfRangeCallsLeaveTheStateUnchanged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::function<void(StereoDelayState*)> call;
    };
    const Case cases[] = {
        {"resize_zero", [](StereoDelayState* d) { EXPECT_FALSE(stereo_delay_resize(d, 0)); }},
        {"resize_above_max", [](StereoDelayState* d)
         { EXPECT_FALSE(stereo_delay_resize(d, STEREO_DELAY_MAX_LENGTH + 1ull)); }},
        {"resize_u64_max", [](StereoDelayState* d)
         { EXPECT_FALSE(stereo_delay_resize(d, std::numeric_limits<std::uint64_t>::max())); }},
        // Both rings or neither: the right one failing gives the left one back.
        {"resize_out_of_memory_left",
         [](StereoDelayState* d)
         {
             const AllocationFailure failure(0);
             EXPECT_FALSE(stereo_delay_resize(d, 48000));
             EXPECT_TRUE(failure.failed());
         }},
        {"resize_out_of_memory_right",
         [](StereoDelayState* d)
         {
             const AllocationFailure failure(1);
             EXPECT_FALSE(stereo_delay_resize(d, 48000));
             EXPECT_TRUE(failure.failed());
         }},
        {"resize_to_its_own_length",
         [](StereoDelayState* d) { EXPECT_TRUE(stereo_delay_resize(d, 8000)); }},
        {"time_negative", [](StereoDelayState* d) { stereo_delay_set_time_left(d, -0.5f); }},
        {"time_nan", [&](StereoDelayState* d) { stereo_delay_set_time_right(d, nan); }},
        {"time_infinite", [&](StereoDelayState* d) { stereo_delay_set_time_left(d, inf); }},
        {"time_overflows", [](StereoDelayState* d) { stereo_delay_set_time_left(d, 1e38f); }},
        {"lo_cut_nan", [&](StereoDelayState* d) { stereo_delay_set_lo_cut(d, nan); }},
        {"hi_cut_negative", [](StereoDelayState* d) { stereo_delay_set_hi_cut(d, -100.f); }},
        {"sample_rate_zero", [](StereoDelayState* d) { stereo_delay_set_sample_rate(d, 0.f); }},
        {"sample_rate_negative",
         [](StereoDelayState* d) { stereo_delay_set_sample_rate(d, -48000.f); }},
        {"sample_rate_nan", [&](StereoDelayState* d) { stereo_delay_set_sample_rate(d, nan); }},
    };
    const auto play = [](DelayRig& rig, const std::function<void(StereoDelayState*)>& call)
    {
        rig.setTimes(0.3f, 0.2f);
        stereo_delay_reset_heads(rig.get());
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> noise(-1.f, 1.f);
        rig.run(5000, [&](std::size_t) { return noise(rng); });
        if (call) call(rig.get());
        Wet wet = rig.run(2000, [&](std::size_t) { return noise(rng); });
        // The module pushes cutoffs every block; that is when a bad rate would bite.
        stereo_delay_set_lo_cut(rig.get(), 50.f);
        stereo_delay_set_hi_cut(rig.get(), 8000.f);
        const Wet rest = rig.run(18000, [&](std::size_t) { return noise(rng); });
        wet.left.insert(wet.left.end(), rest.left.begin(), rest.left.end());
        wet.right.insert(wet.right.end(), rest.right.begin(), rest.right.end());
        return wet;
    };
    DelayRig reference(8000, 50.f, 8000.f, 0.6f);
    const Wet expect = play(reference, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DelayRig rig(8000, 50.f, 8000.f, 0.6f);
        const Wet wet = play(rig, c.call);
        ASSERT_EQ(wet.left, expect.left);
        ASSERT_EQ(wet.right, expect.right);
    }
}

// Any sequence of calls, sensible or not, keeps every access inside the rings
// and the output finite (run under a sanitizer to see the accesses themselves).
TEST(StereoDelay, RandomCallSequencesStayInBounds)
{
    DelayRig rig(8000, 20.f, 20000.f, 0.5f);
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    std::uniform_int_distribution<int> pick(0, 5);
    std::uniform_int_distribution<std::uint64_t> length(1, 20000);
    for (int round = 0; round < 300; ++round)
    {
        switch (pick(rng))
        {
        case 0:
            stereo_delay_resize(rig.get(), length(rng));
            break;
        case 1:
            stereo_delay_set_time_left(rig.get(), unit(rng) * 3.f - 0.5f);
            break;
        case 2:
            stereo_delay_set_time_right(rig.get(), unit(rng) * 3.f - 0.5f);
            break;
        case 3:
            stereo_delay_reset_heads(rig.get());
            break;
        case 4:
            stereo_delay_set_feedback(rig.get(), unit(rng) * 0.9f);
            break;
        default:
            stereo_delay_clear(rig.get());
            break;
        }
        const Wet wet = rig.run(256, [&](std::size_t) { return unit(rng) * 2.f - 1.f; });
        for (std::size_t i = 0; i < wet.left.size(); ++i)
        {
            ASSERT_TRUE(std::isfinite(wet.left[i]) && std::isfinite(wet.right[i]))
                << "round " << round;
            ASSERT_LT(std::fabs(wet.left[i]), 1000.f) << "round " << round;
        }
    }
}

TEST(StereoDelay, ProcessingAllocatesNothing)
{
    DelayRig rig(145822, 20.f, 22050.f, 0.75f);
    std::vector<AudioFrame> out(4096);
    AllocationCounter counter;
    rig.setTimes(0.37f, 0.5f);
    stereo_delay_reset_heads(rig.get());
    stereo_delay_set_hi_cut(rig.get(), 12000.f);
    stereo_delay_set_lo_cut(rig.get(), 80.f);
    stereo_delay_set_feedback(rig.get(), 0.6f);
    stereo_delay_set_time_left(rig.get(), 0.2f);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const AudioFrame in{{std::sin(0.01f * static_cast<float>(i)), 0.25f, 0.f, 0.f}};
        stereo_delay_process(rig.get(), &in, &out[i]);
    }
    stereo_delay_clear(rig.get());
    EXPECT_EQ(counter.count(), 0u);
}

} // namespace
