/*
 * Tests the distortion effect processor through an EffectRig at 44.1 kHz. The checks cover a
 * per-sample shaping curve on both channels against hand-worked values, transparency at zero
 * amount, odd-only harmonics from the curve's symmetry, an untouched bus when inactive or flagged
 * silent, and zeros staying zeros. Every test builds a fresh rig with amount and drive set in
 * plain percent.
 */
#include "components/effect/distortion/processor.h"

#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/components/effect/effect_rig.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using Tolvek::Components::Effect::Distortion::kActive;
using Tolvek::Components::Effect::Distortion::kAmount;
using Tolvek::Components::Effect::Distortion::kDrive;
using Tolvek::Components::Effect::Distortion::Processor;
using Vantle::Test::EffectRig;

constexpr float kRate = 44100.f;

// Amount and drive are in plain percent; active is switched through the normalized value 1 or 0.
EffectRig makeRig(float amountPercent, float drivePercent, bool active = true)
{
    auto rig = EffectRig::make<Processor>(Tolvek::Parameter::ComponentId::kDistortion,
                                          Tolvek::Parameter::DistortionParameters(), kRate);
    rig.setPlain(kAmount, amountPercent);
    rig.setPlain(kDrive, drivePercent);
    rig.setNormalized(kActive, active ? 1.f : 0.f);
    return rig;
}

// The curve y = u / (s|u| + 1 - s) * mix * k with u = x * drive, s = sqrt(amount),
// drive = 1 + 99 * Drive, mix = (1 - 1/drive) s + 1/drive, k = 1 - 0.75 s; the
// expected values are worked out by hand from it.
TEST(DistortionProcessor, ShapesBothChannelsByTheCurve)
{
    struct Case
    {
        const char* name;
        float amount, drive, input, expected;
    };
    const Case cases[] = {
        // s 0.9975, drive 100, mix 0.997525, k 0.251875
        {"full amount and drive", 100.f, 100.f, 0.5f, 0.25187f},
        {"full amount, full-scale input barely moves", 100.f, 100.f, 1.f, 0.251875f},
        // s 0.9975, drive 1, mix 1: 0.5 / 0.50125 * 0.251875
        {"full amount, no drive", 100.f, 0.f, 0.5f, 0.251247f},
        // s 0.5, drive 1, mix 1, k 0.625: 0.5 / 0.75 * 0.625
        {"quarter amount is half shape", 25.f, 0.f, 0.5f, 0.416667f},
        {"quarter amount, small input", 25.f, 0.f, 0.1f, 0.113636f},
        // s 0: linear whatever the drive
        {"no amount, full drive", 0.f, 100.f, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EffectRig rig = makeRig(c.amount, c.drive);
        // Right gets the negated input because the curve is odd, so its output must be the negated
        // expectation; reading right[31] also checks the run's last sample.
        std::vector<float> left(32, c.input), right(32, -c.input);
        rig.render(left, right);
        EXPECT_NEAR(left[0], c.expected, 2e-5f);
        EXPECT_NEAR(right[31], -c.expected, 2e-5f);
    }
}

TEST(DistortionProcessor, NoAmountIsTransparentAtAnyDrive)
{
    const auto sine = Vantle::Test::makeSine(997.0, kRate, 4096, 0.8);
    for (float drive : {0.f, 37.f, 100.f})
    {
        SCOPED_TRACE(drive);
        EffectRig rig = makeRig(0.f, drive);
        const auto out = rig.renderMono(sine);
        // With amount 0, s = 0 makes the denominator 1 and k 1, while mix = 1/drive cancels u = x
        // * drive, so y = x exactly.
        for (std::size_t i = 0; i < sine.size(); ++i)
            ASSERT_NEAR(out.left[i], sine[i], 1e-6f) << "sample " << i;
    }
}

// A symmetric curve adds odd harmonics only.
TEST(DistortionProcessor, AddsOddHarmonicsOnly)
{
    constexpr double f0 = 1000.0;
    // 8820 samples hold exactly 200 periods of 1000 Hz at 44.1 kHz, so every harmonic spans a
    // whole number of cycles.
    const auto sine = Vantle::Test::makeSine(f0, kRate, 8820, 0.5);
    EffectRig rig = makeRig(50.f, 50.f);
    const auto out = rig.renderMono(sine);

    const double fundamental = Vantle::Test::toneAmplitude(out.left, f0, kRate);
    const double second = Vantle::Test::toneAmplitude(out.left, 2 * f0, kRate);
    const double third = Vantle::Test::toneAmplitude(out.left, 3 * f0, kRate);
    // Even harmonics must sit 100 dB below the fundamental, while the third stays within 20 dB of
    // it.
    EXPECT_LT(Vantle::Test::toDb(second / fundamental), -100.0);
    EXPECT_GT(Vantle::Test::toDb(third / fundamental), -20.0);
}

TEST(DistortionProcessor, LeavesInactiveOrSilentBusUntouched)
{
    struct Case
    {
        const char* name;
        bool active;
        EffectRig::Silence silence;
    };
    const Case cases[] = {
        {"inactive", false, EffectRig::Silence::Never},
        {"flagged silent", true, EffectRig::Silence::Always},
    };
    const auto sine = Vantle::Test::makeSine(440.0, kRate, 256, 0.9);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EffectRig rig = makeRig(100.f, 100.f, c.active);
        // Both cases must return the sine bit for bit; Always flags every run silent even though
        // the input is loud.
        const auto out = rig.renderMono(sine, c.silence);
        EXPECT_EQ(out.left, sine);
        EXPECT_EQ(out.right, sine);
    }
}

TEST(DistortionProcessor, SilentInputStaysSilent)
{
    EffectRig rig = makeRig(100.f, 100.f);
    // Never leaves the zero runs unflagged so the curve really runs on them, and 0 maps to 0
    // through it.
    const auto out = rig.renderMono(std::vector<float>(256, 0.f), EffectRig::Silence::Never);
    EXPECT_EQ(Vantle::Test::peak(out.left), 0.0);
    EXPECT_EQ(Vantle::Test::peak(out.right), 0.0);
}

} // namespace
