#include "components/effect/delay/processor.h"

#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/components/effect/effect_rig.h"
#include "tests/dsplib/one_pole_theory.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <numbers>
#include <span>
#include <vector>

namespace
{

namespace Delay = Tolvek::Components::Effect::Delay;
using Vantle::Test::EffectRig;

// Wet only, no feedback, widest filters: an impulse comes back once, at the
// delay time.
EffectRig makeDelay(float sampleRate)
{
    auto rig = EffectRig::make<Delay::Processor>(Tolvek::Parameter::ComponentId::kStereoDelay,
                                                 Tolvek::Parameter::DelayParameters(), sampleRate);
    rig.setNormalized(Delay::kActive, 1.f);
    rig.setPlain(Delay::kDryWet, 100.f);
    rig.setPlain(Delay::kFeedback, 0.f);
    return rig;
}

const Delay::Processor& processorOf(const EffectRig& rig)
{
    return static_cast<const Delay::Processor&>(*rig.processor);
}

std::vector<float> impulse(std::size_t frames)
{
    std::vector<float> x(frames, 0.f);
    x[0] = 1.f;
    return x;
}

// Where the loudest echo of an impulse at frame 0 came back.
std::size_t echoFrame(std::span<const float> out)
{
    const auto tail = out.subspan(1);
    const auto loudest = std::max_element(
        tail.begin(), tail.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    return static_cast<std::size_t>(loudest - tail.begin()) + 1;
}

// First sample of an impulse through the wet path's high-pass and low-pass.
double wetImpulsePeak(double sampleRate, double loCutHz, double hiCutHz)
{
    return Vantle::Test::rcOnePoleAlpha(loCutHz, sampleRate, true) *
           Vantle::Test::rcOnePoleAlpha(hiCutHz, sampleRate, false);
}

TEST(DelayProcessor, EchoReturnsAfterItsTime)
{
    struct Case
    {
        const char* name;
        float sampleRate;
        double tempo;
        bool sync;
        float left, right; // rate list index when synced, else normalized seconds
        double leftFrames, rightFrames;
    };
    const Case cases[] = {
        {"sync 1/4 and 1/8 at 120 BPM", 44100.f, 120.0, true, 13.f, 10.f, 22050.0, 11025.0},
        // "1/8D" is 3/16 of a whole note and "1/4T" 1/6: 0.45 s and 0.4 s at 100 BPM.
        {"sync 1/8D and 1/4T at 100 BPM", 48000.f, 100.0, true, 12.f, 11.f, 21600.0, 19200.0},
        {"sync 1/64T and 1/32D at 150 BPM", 96000.f, 150.0, true, 0.f, 6.f, 1600.0, 7200.0},
        // Without transport the host sends tempo 0: the last real tempo holds.
        {"sync without tempo", 44100.f, 0.0, true, 13.f, 16.f, 22050.0, 44100.0},
        {"free 0.25 s and 0.1 s", 48000.f, 120.0, false, 0.25f, 0.1f, 12000.0, 4800.0},
        // The bottom of the range would be a whole ring; it is held at one sample.
        {"free top and bottom", 44100.f, 120.0, false, 1.f, 0.f, 44100.0, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EffectRig rig = makeDelay(c.sampleRate);
        rig.context.tempo = c.tempo;
        rig.setNormalized(Delay::kSync, c.sync ? 1.f : 0.f);
        if (c.sync)
        {
            rig.setPlain(Delay::kLeftRate, c.left);
            rig.setPlain(Delay::kRightRate, c.right);
        }
        else
        {
            rig.setNormalized(Delay::kLeftTime, c.left);
            rig.setNormalized(Delay::kRightTime, c.right);
        }

        const auto frames = static_cast<std::size_t>(std::max(c.leftFrames, c.rightFrames)) + 500;
        const auto out = rig.renderMono(impulse(frames));
        EXPECT_NEAR(static_cast<double>(echoFrame(out.left)), c.leftFrames, 0.5);
        EXPECT_NEAR(static_cast<double>(echoFrame(out.right)), c.rightFrames, 0.5);
    }
}

TEST(DelayProcessor, RingHoldsLongestSyncedTimePerRate)
{
    // 240/79 s of samples, truncated; a time past the ring settles on the
    // longest delay the ring holds instead of gliding for ever.
    struct Case
    {
        const char* name;
        float sampleRate;
        float leftRate;
        uint64_t ringLength;
    };
    const Case cases[] = {
        {"44100 Hz", 44100.f, 20.f, 133974},
        {"48000 Hz", 48000.f, 20.f, 145822},
        {"88200 Hz", 88200.f, 20.f, 267949},
        {"96000 Hz", 96000.f, 20.f, 291645},
        {"rate index beyond the list", 44100.f, 50.f, 133974},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Delay::Processor::ringLength(c.sampleRate), c.ringLength);

        EffectRig rig = makeDelay(c.sampleRate);
        rig.setNormalized(Delay::kSync, 1.f);
        rig.forcePlain(Delay::kLeftRate, c.leftRate); // 4 whole notes: 8 s at 120 BPM
        const auto out = rig.renderMono(impulse(c.ringLength + 100));
        EXPECT_EQ(echoFrame(out.left), c.ringLength - 2);
        EXPECT_EQ(echoFrame(out.right), 11025u * static_cast<std::size_t>(c.sampleRate) / 44100u)
            << "1/8 at 120 BPM";
    }
}

TEST(DelayProcessor, SampleRateChangeKeepsTimesInSeconds)
{
    EffectRig rig = makeDelay(48000.f);
    rig.setNormalized(Delay::kLeftTime, 0.25f);
    rig.setNormalized(Delay::kRightTime, 0.1f);
    struct Step
    {
        float sampleRate;
        std::size_t leftFrames, rightFrames;
    };
    // Up, then down again after the write position has run past the shorter ring.
    for (const Step s :
         {Step{48000.f, 12000, 4800}, Step{96000.f, 24000, 9600}, Step{44100.f, 11025, 4410}})
    {
        SCOPED_TRACE(s.sampleRate);
        rig.setSampleRate(s.sampleRate);
        const auto out = rig.renderMono(impulse(200000));
        EXPECT_EQ(echoFrame(out.left), s.leftFrames);
        EXPECT_EQ(echoFrame(out.right), s.rightFrames);
    }
}

// A rate change whose new rings cannot be allocated throws before anything
// changes: the delay keeps its rate and rings, and a later try at the same rate
// builds the rings it needs (the ring length shows as the longest echo).
TEST(DelayProcessor, RateChangeOutOfMemoryKeepsTheOldRingsAndThrows)
{
    EffectRig rig = makeDelay(48000.f);
    rig.setNormalized(Delay::kSync, 1.f);
    rig.forcePlain(Delay::kLeftRate, 20.f); // 4 whole notes: longer than any ring
    bool threw = false;
    bool failed = false;
    {
        // Every allocation fails, whichever comes first in this build.
        const Vantle::Test::AllocationFailure failure(
            0, Vantle::Test::AllocationFailure::Then::KeepFailing);
        try
        {
            rig.processor->setSampleRate(96000.f);
        }
        catch (const std::bad_alloc&)
        {
            threw = true;
        }
        failed = failure.failed();
    }
    EXPECT_TRUE(threw);
    EXPECT_TRUE(failed);
    EXPECT_EQ(rig.processor->sampleRate, 48000.f);
    auto out = rig.renderMono(impulse(145822 + 100));
    EXPECT_EQ(echoFrame(out.left), 145822u - 2u);
    EXPECT_EQ(echoFrame(out.right), 12000u) << "1/8 at 120 BPM";

    rig.setSampleRate(96000.f);
    out = rig.renderMono(impulse(291645 + 100));
    EXPECT_EQ(echoFrame(out.left), 291645u - 2u);
    EXPECT_EQ(echoFrame(out.right), 24000u);
}

TEST(DelayProcessor, DryWetIsEqualPower)
{
    constexpr float kRate = 44100.f;
    const double echoPeak = wetImpulsePeak(kRate, 20.0, 22050.0);
    for (float dryWet : {-100.f, -50.f, 0.f, 50.f, 100.f})
    {
        SCOPED_TRACE(dryWet);
        EffectRig rig = makeDelay(kRate);
        rig.setPlain(Delay::kDryWet, dryWet);
        rig.setNormalized(Delay::kLeftTime, 0.1f);
        const auto out = rig.renderMono(impulse(5000));

        const double angle = (dryWet / 100.0 + 1.0) * std::numbers::pi / 4.0;
        const double dry = out.left[0];
        const double wet = out.left[4410] / echoPeak;
        EXPECT_NEAR(dry, std::cos(angle), 1e-5);
        EXPECT_NEAR(wet, std::sin(angle), 2e-3);
        EXPECT_NEAR(dry * dry + wet * wet, 1.0, 4e-3);
    }
}

TEST(DelayProcessor, FeedbackDecaysEachPass)
{
    constexpr float kRate = 44100.f;
    constexpr double kToneHz = 1000.0;
    constexpr std::size_t kDelay = 11025; // 250 ms
    constexpr std::size_t kBurst = 882;   // 20 ms, 20 periods
    // Each pass runs through the wet filters once more.
    const double filterDb = Vantle::Test::rcOnePoleGainDb(20.0, kRate, true, kToneHz) +
                            Vantle::Test::rcOnePoleGainDb(22050.0, kRate, false, kToneHz);

    for (float feedback : {25.f, 50.f, 90.f, 100.f})
    {
        SCOPED_TRACE(feedback);
        EffectRig rig = makeDelay(kRate);
        rig.setPlain(Delay::kFeedback, feedback);
        rig.setNormalized(Delay::kLeftTime, 0.25f);
        std::vector<float> input(5 * kDelay, 0.f);
        const auto tone = Vantle::Test::makeSine(kToneHz, kRate, kBurst);
        std::copy(tone.begin(), tone.end(), input.begin());
        const auto out = rig.renderMono(input);

        const std::span<const float> wet(out.left);
        const auto echo = [&](std::size_t k)
        { return Vantle::Test::toneAmplitude(wet.subspan(k * kDelay, kBurst), kToneHz, kRate); };
        for (std::size_t k = 1; k < 4; ++k)
        {
            SCOPED_TRACE(k);
            EXPECT_NEAR(Vantle::Test::toDb(echo(k + 1) / echo(k)),
                        Vantle::Test::toDb(feedback / 100.0) + filterDb, 0.05);
        }
    }
}

TEST(DelayProcessor, NoFeedbackEchoesOnce)
{
    EffectRig rig = makeDelay(44100.f);
    rig.setNormalized(Delay::kLeftTime, 0.1f);
    const auto out = rig.renderMono(impulse(3 * 4410 + 100));
    const std::span<const float> wet(out.left);
    EXPECT_GT(std::fabs(wet[4410]), 0.5f);
    EXPECT_LT(Vantle::Test::peak(wet.subspan(2 * 4410 - 50, 100)), 1e-6);
    EXPECT_LT(Vantle::Test::peak(wet.subspan(3 * 4410 - 50, 100)), 1e-6);
}

TEST(DelayProcessor, SwitchingOffDropsTheTail)
{
    EffectRig rig = makeDelay(44100.f);
    rig.setNormalized(Delay::kLeftTime, 0.1f);
    rig.setNormalized(Delay::kRightTime, 0.1f);
    rig.setPlain(Delay::kFeedback, 90.f);
    rig.setPlain(Delay::kDryWet, 0.f);
    auto out = rig.renderMono(impulse(6000));
    ASSERT_GT(Vantle::Test::peak(std::span<const float>(out.left).subspan(4400, 20)), 0.3);

    rig.setNormalized(Delay::kActive, 0.f);
    const auto sine = Vantle::Test::makeSine(440.0, 44100.0, 3000, 0.6);
    out = rig.renderMono(sine);
    EXPECT_EQ(out.left, sine) << "an inactive delay passes the signal unchanged";
    EXPECT_EQ(out.right, sine);

    rig.setNormalized(Delay::kActive, 1.f);
    out = rig.renderMono(std::vector<float>(5 * 4410, 0.f), EffectRig::Silence::Never);
    EXPECT_EQ(Vantle::Test::peak(out.left), 0.0);
    EXPECT_EQ(Vantle::Test::peak(out.right), 0.0);
}

TEST(DelayProcessor, TailEndsOnceEchoesFallSilentThenResumesExactly)
{
    constexpr std::size_t kDelay = 4410;
    constexpr std::size_t kRing = 133974;
    EffectRig rig = makeDelay(44100.f);
    rig.setNormalized(Delay::kLeftTime, 0.1f);
    rig.setNormalized(Delay::kRightTime, 0.1f);
    rig.setPlain(Delay::kFeedback, 50.f);
    rig.setPlain(Delay::kDryWet, 0.f);
    const auto first = rig.renderMono(impulse(kDelay + 32));
    const float firstEcho = first.left[kDelay];
    ASSERT_GT(std::fabs(firstEcho), 0.3f);

    // Feed flagged silence run by run until the delay reports its tail over.
    std::vector<float> runPeaks;
    bool echoesUnflagged = true;
    std::array<float, 32> left{}, right{};
    std::size_t frames = kDelay + 32;
    while (!processorOf(rig).tailEnded() && frames < 60 * 44100)
    {
        left.fill(0.f);
        right.fill(0.f);
        rig.render(left, right);
        const float runPeak = static_cast<float>(Vantle::Test::peak(left));
        runPeaks.push_back(runPeak);
        // Echoes written into runs the voices flagged silent clear the flags.
        if (runPeak > 1e-6f && rig.lastSilenceFlags != 0) echoesUnflagged = false;
        frames += 32;
    }
    ASSERT_TRUE(processorOf(rig).tailEnded());
    EXPECT_TRUE(echoesUnflagged);
    // Only after a whole ring of echoes below the engine's silence level.
    ASSERT_GE(runPeaks.size(), kRing / 32);
    const float lastRingPeak =
        *std::max_element(runPeaks.end() - static_cast<std::ptrdiff_t>(kRing / 32), runPeaks.end());
    EXPECT_LT(lastRingPeak, 1e-22f);
    EXPECT_GT(*std::max_element(runPeaks.begin(), runPeaks.end()), 0.01f);

    // Skipped runs stay flagged and silent; the next sound echoes exactly as
    // a fresh delay's would.
    rig.renderSilence(10000);
    EXPECT_EQ(rig.lastSilenceFlags, 3u);
    const auto again = rig.renderMono(impulse(kDelay + 32));
    EXPECT_FALSE(processorOf(rig).tailEnded());
    EXPECT_NEAR(again.left[kDelay], firstEcho, 1e-3f * std::fabs(firstEcho));
    EXPECT_NEAR(again.right[kDelay], first.right[kDelay], 1e-3f * std::fabs(firstEcho));
}

} // namespace
