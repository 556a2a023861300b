#include "components/effect/trance_gate/processor.h"

#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/components/effect/effect_rig.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace
{

namespace Gate = Tolvek::Components::Effect::TranceGate;
using Vantle::Test::EffectRig;

constexpr uint32_t kAllSteps = 0xFFFFFFFFu;
constexpr uint32_t kEveryOtherStep = 0x55555555u; // steps 1, 3, 5 ... open

// Samples per quarter note at 120 BPM and 44100 Hz.
constexpr double kQuarter = 22050.0;

void setPattern(EffectRig& rig, uint32_t firstIndex, uint32_t openSteps)
{
    for (uint32_t s = 0; s < 32; ++s)
        rig.setNormalized(firstIndex + s, (openSteps >> s) & 1u ? 1.f : 0.f);
}

// An active gate at full depth with the shortest contour, so gain changes show
// as sharp edges; default pattern On, Off, On, Off, On, On, On, Off.
EffectRig makeGate(float sampleRate = 44100.f, double tempo = 120.0)
{
    auto rig = EffectRig::make<Gate::Processor>(Tolvek::Parameter::ComponentId::kStepSeq,
                                                Tolvek::Parameter::TGateParameters(), sampleRate);
    rig.context.tempo = tempo;
    rig.setNormalized(Gate::kActive, 1.f);
    rig.setPlain(Gate::kMix, 100.f);
    rig.setPlain(Gate::kContour, 0.001f);
    return rig;
}

// With a constant input of 1 the output is the gate's gain. The frames where
// it leaves a settled level are where the gain changed.
std::vector<std::size_t> gainChanges(std::span<const float> out)
{
    std::vector<std::size_t> changes;
    for (std::size_t i = 2; i < out.size(); ++i)
        if (std::fabs(out[i] - out[i - 1]) > 1e-4f && std::fabs(out[i - 1] - out[i - 2]) < 1e-6f)
            changes.push_back(i);
    return changes;
}

std::size_t firstChange(std::span<const float> out)
{
    const auto changes = gainChanges(out);
    return changes.empty() ? out.size() : changes.front();
}

// Step changes land on the first frame of the first run whose musical position
// has passed the step boundary, so up to one run (32 frames) late.
void expectChangeAt(std::size_t measured, double boundary)
{
    EXPECT_GE(static_cast<double>(measured), boundary - 1.0);
    EXPECT_LE(static_cast<double>(measured), boundary + 33.0);
}

TEST(TranceGateProcessor, RestartRebasesPositionOntoBarGrid)
{
    // One-quarter steps, step 1 open and step 2 closed: the first change comes
    // one whole step after the restart wherever the host stands. Unrebased,
    // 37.5 would change after half a step.
    for (double position : {37.5, -3.0, 33.1, 0.0, 7.3})
    {
        SCOPED_TRACE(position);
        EffectRig rig = makeGate();
        rig.setPlain(Gate::kSpeed, 5.f); // 1/4
        rig.context.projectTimeMusic = position;
        const auto out = rig.renderMono(std::vector<float>(33075, 1.f));
        expectChangeAt(firstChange(out.left), kQuarter);
    }
}

TEST(TranceGateProcessor, SilenceRestartsPatternOnStepOne)
{
    EffectRig rig = makeGate();
    rig.setPlain(Gate::kSpeed, 5.f); // 1/4: step 1 open, step 2 closed
    rig.context.projectTimeMusic = 5.0;
    auto out = rig.renderMono(std::vector<float>(33075, 1.f));
    ASSERT_LT(out.left.back(), 0.01f) << "step 2 is closed";

    // Runs flagged silent are left exactly as they are and arm a restart.
    const auto junk = Vantle::Test::makeSine(300.0, 44100.0, 5000, 0.3);
    out = rig.renderMono(junk, EffectRig::Silence::Always);
    EXPECT_EQ(out.left, junk);
    EXPECT_EQ(out.right, junk);

    rig.context.projectTimeMusic = 101.3;
    out = rig.renderMono(std::vector<float>(33075, 1.f));
    EXPECT_GT(out.left[1000], 0.99f) << "step 1 plays again";
    expectChangeAt(firstChange(out.left), kQuarter);
}

TEST(TranceGateProcessor, StepsFollowTempoSpeedAndLength)
{
    struct Case
    {
        const char* name;
        double tempo;
        float sampleRate;
        float speedPlain;
        uint32_t openSteps;
        float length;
        double samplesPerStep;
    };
    const Case cases[] = {
        // quarter / 4 at 120 BPM
        {"1/16 at 120 BPM", 120.0, 44100.f, 3.f, kEveryOtherStep, 32.f, 5512.5},
        // 1/32 triplet: whole / 48 = quarter / 12, at 90 BPM
        {"1/32 triplet at 90 BPM", 90.0, 48000.f, 10.f, kEveryOtherStep, 32.f,
         48000.0 * 60.0 / 90.0 / 12.0},
        // dotted 1/8: 3/4 quarter, at 140 BPM
        {"dotted 1/8 at 140 BPM", 140.0, 96000.f, 20.f, kEveryOtherStep, 32.f,
         96000.0 * 60.0 / 140.0 * 0.75},
        {"length 8 repeats every 8 steps", 120.0, 44100.f, 3.f, 0x1u, 8.f, 5512.5},
        {"length 3 repeats every 3 steps", 120.0, 44100.f, 3.f, 0x1u, 3.f, 5512.5},
        // An index past the list takes its last entry, dotted whole: 6 quarters.
        {"speed beyond the list", 120.0, 44100.f, 30.f, kEveryOtherStep, 32.f, 6.0 * kQuarter},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EffectRig rig = makeGate(c.sampleRate, c.tempo);
        setPattern(rig, Gate::kStepLeft, c.openSteps);
        rig.setPlain(Gate::kLength, c.length);
        rig.forcePlain(Gate::kSpeed, c.speedPlain);
        rig.context.projectTimeMusic = 7.3;

        constexpr int kSteps = 18;
        const auto n = static_cast<std::size_t>(c.samplesPerStep * (kSteps + 0.5));
        const auto out = rig.renderMono(std::vector<float>(n, 1.f));

        // A step sequencer's gain changes at step k exactly when the pattern
        // cell it moves to differs from the one it leaves.
        const auto length = static_cast<uint32_t>(c.length);
        const auto open = [&](int k) { return (c.openSteps >> (k % length)) & 1u; };
        std::vector<int> expected;
        for (int k = 1; k <= kSteps; ++k)
            if (open(k) != open(k - 1)) expected.push_back(k);

        const auto changes = gainChanges(out.left);
        ASSERT_EQ(changes.size(), expected.size());
        for (std::size_t i = 0; i < changes.size(); ++i)
        {
            SCOPED_TRACE(expected[i]);
            expectChangeAt(changes[i], expected[i] * c.samplesPerStep);
        }
    }
}

TEST(TranceGateProcessor, MixSetsDepthAgainstDrySignal)
{
    struct Case
    {
        const char* name;
        float mixPercent;
        uint32_t openSteps;
        float expectedGain;
    };
    const Case cases[] = {
        {"full mix, closed", 100.f, 0u, 0.f},     {"half mix, closed", 50.f, 0u, 0.5f},
        {"quarter mix, closed", 25.f, 0u, 0.75f}, {"no mix, closed", 0.f, 0u, 1.f},
        {"half mix, open", 50.f, kAllSteps, 1.f},
    };
    const auto sine = Vantle::Test::makeSine(1000.0, 44100.0, 8192, 0.5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EffectRig rig = makeGate();
        setPattern(rig, Gate::kStepLeft, c.openSteps);
        rig.setPlain(Gate::kMix, c.mixPercent);
        const auto out = rig.renderMono(sine);
        const std::span<const float> in(sine), settled(out.left);
        const double gainDb =
            Vantle::Test::gainDb(in.subspan(4096), settled.subspan(4096), 1000.0, 44100.0);
        if (c.expectedGain > 0.f)
            EXPECT_NEAR(gainDb, Vantle::Test::toDb(c.expectedGain), 0.01);
        else
            EXPECT_LT(gainDb, -120.0);
    }
}

TEST(TranceGateProcessor, StereoModeAndWidthChooseTheRightRow)
{
    struct Case
    {
        const char* name;
        float mode;
        float widthPercent;
        float expectedRight;
    };
    const Case cases[] = {
        {"mono: right follows the left row", 0.f, 100.f, 1.f},
        {"stereo: right follows its own row", 1.f, 100.f, 0.f},
        {"stereo, no width: either row opens both", 1.f, 0.f, 1.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EffectRig rig = makeGate();
        setPattern(rig, Gate::kStepLeft, kAllSteps);
        setPattern(rig, Gate::kStepRight, 0u);
        rig.setPlain(Gate::kMode, c.mode);
        rig.setPlain(Gate::kWidth, c.widthPercent);
        const auto out = rig.renderMono(std::vector<float>(2048, 1.f));
        EXPECT_NEAR(out.left.back(), 1.f, 1e-5f);
        EXPECT_NEAR(out.right.back(), c.expectedRight, 1e-5f);
    }
}

TEST(TranceGateProcessor, StartDelayPassesInputUntilItEnds)
{
    struct Case
    {
        const char* name;
        float delayPlain;
        double delaySamples;
    };
    const Case cases[] = {
        {"1/4 note", 3.f, kQuarter},
        {"2 whole notes", 6.f, 8.0 * kQuarter},
        {"3 whole notes", 7.f, 12.0 * kQuarter},
        // An index past the list takes its last entry, 4 whole notes.
        {"beyond the list", 20.f, 16.0 * kQuarter},
    };
    const auto sine = Vantle::Test::makeSine(1000.0, 44100.0, 17 * 22050, 0.5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EffectRig rig = makeGate();
        setPattern(rig, Gate::kStepLeft, 0u);
        rig.forcePlain(Gate::kDelay, c.delayPlain);
        rig.context.projectTimeMusic = 3.7;
        const auto out = rig.renderMono(sine);

        std::size_t firstGated = 0;
        while (firstGated < sine.size() && out.left[firstGated] == sine[firstGated])
            ++firstGated;
        expectChangeAt(firstGated, c.delaySamples);
        // The gate opens from the dry level, then closes within the contour.
        ASSERT_LT(firstGated + 200, sine.size());
        EXPECT_GT(std::fabs(out.left[firstGated]), 0.8f * std::fabs(sine[firstGated]));
        EXPECT_LT(
            Vantle::Test::peak(std::span<const float>(out.left).subspan(firstGated + 200, 100)),
            1e-3);
    }
}

TEST(TranceGateProcessor, FadeInGrowsDepthOverItsLength)
{
    struct Case
    {
        const char* name;
        float fadePlain;
        double fadeSamples;
    };
    const Case cases[] = {
        {"1 whole note", 5.f, 4.0 * kQuarter},
        {"3 whole notes", 7.f, 12.0 * kQuarter},
        {"beyond the list", 12.f, 16.0 * kQuarter},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EffectRig rig = makeGate();
        setPattern(rig, Gate::kStepLeft, 0u);
        rig.forcePlain(Gate::kFadeIn, c.fadePlain);
        rig.context.projectTimeMusic = 12.0;
        const auto n = static_cast<std::size_t>(c.fadeSamples * 1.1);
        const auto out = rig.renderMono(std::vector<float>(n, 1.f));

        // All steps closed at full mix: the gain is 1 - depth, and the depth
        // runs from 0 to the mix over the fade-in.
        for (double share : {0.25, 0.5, 0.75})
        {
            SCOPED_TRACE(share);
            EXPECT_NEAR(out.left[static_cast<std::size_t>(share * c.fadeSamples)], 1.0 - share,
                        2e-3);
        }
        EXPECT_LT(out.left.back(), 1e-4f);
    }
}

TEST(TranceGateProcessor, ContourSetsSmoothingTime)
{
    // The smoother settles to e^-5 within the contour: a time constant of a
    // fifth of it.
    for (float contour : {0.05f, 0.2f})
    {
        SCOPED_TRACE(contour);
        EffectRig rig = makeGate();
        rig.setPlain(Gate::kSpeed, 5.f); // 1/4: step 1 open, step 2 closed
        rig.setPlain(Gate::kContour, contour);
        const auto out = rig.renderMono(std::vector<float>(2 * 22050, 1.f));
        const std::size_t edge = firstChange(out.left);
        ASSERT_LT(edge, out.left.size());
        const auto tau = static_cast<std::size_t>(0.2f * contour * 44100.f);
        EXPECT_NEAR(out.left[edge + tau - 1], std::exp(-1.0), 5e-3);
        EXPECT_NEAR(out.left[edge + 5 * tau - 1], std::exp(-5.0), 5e-4);
    }
}

TEST(TranceGateProcessor, InactivePassesAudioAndKeepsRestartArmed)
{
    EffectRig rig = makeGate();
    rig.setNormalized(Gate::kActive, 0.f);
    rig.setPlain(Gate::kSpeed, 5.f);
    rig.context.projectTimeMusic = 2.2;
    const auto sine = Vantle::Test::makeSine(700.0, 44100.0, 10000, 0.7);
    const auto out = rig.renderMono(sine);
    EXPECT_EQ(out.left, sine);
    EXPECT_EQ(out.right, sine);

    // The pattern starts when the gate does, not when the sound did.
    rig.setNormalized(Gate::kActive, 1.f);
    const auto gated = rig.renderMono(std::vector<float>(33075, 1.f));
    expectChangeAt(firstChange(gated.left), kQuarter);
}

} // namespace
