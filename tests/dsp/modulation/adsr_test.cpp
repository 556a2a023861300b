/*
 * Drives an envelope whose process(t) takes the time since trigger() or release() and returns its
 * level. The attack rises linearly to 1, and decay and release are shaped by curve(x) = 1 -
 * 10^(-4.8 x), scaled by the distance left to travel. The tests pin stage boundaries, the curve's
 * ends and zero-length stages. They also check that changing times, sustain or gate at any moment
 * keeps the level finite and within [0, 1].
 */
#include "dsp/modulation/adsr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using Tolvek::Dsp::Modulation::Adsr;

namespace
{

Adsr makeAdsr(float attack, float decay, float sustain, float release)
{
    Adsr adsr;
    adsr.setAttack(attack);
    adsr.setDecay(decay);
    adsr.setSustain(sustain);
    adsr.setRelease(release);
    return adsr;
}

} // namespace

TEST(Adsr, AttackDecaySustainFromNoteOn)
{
    struct Case
    {
        const char* name;
        float t;
        float level;
        int32_t stage;
    };
    // attack 0.1, decay 0.2, sustain 0.5: 1 - 0.5 curve(0.5) = 0.5 + 0.5 * 10^-2.4.
    const Case cases[] = {
        {"mid_attack", 0.05f, 0.5f, Adsr::kAttack},
        {"attack_top", 0.1f, 1.f, Adsr::kAttack},
        {"mid_decay", 0.2f, 0.50199f, Adsr::kDecay},
        {"sustain", 0.31f, 0.5f, Adsr::kSustain},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh envelope for each case, so every t counts from its own trigger. 0.31 is 0.01
        // past the 0.3 end of attack plus decay.
        Adsr adsr = makeAdsr(0.1f, 0.2f, 0.5f, 1.f);
        adsr.trigger();
        EXPECT_NEAR(adsr.process(c.t), c.level, 1e-5f);
        EXPECT_EQ(adsr.stage(), c.stage);
    }
}

TEST(Adsr, ReleaseFallsFromTheLevelReachedThenGoesIdle)
{
    Adsr adsr = makeAdsr(0.01f, 0.01f, 0.8f, 0.5f);
    adsr.trigger();
    adsr.process(1.f);
    adsr.release();
    // Release starts from the 0.8 sustain reached at t = 1 and scales it by 1 - curve(0.25 / 0.5)
    // = 10^-2.4.
    EXPECT_NEAR(adsr.process(0.25f), 0.8f * std::pow(10.f, -2.4f), 1e-6f);
    EXPECT_EQ(adsr.stage(), Adsr::kRelease);
    // 0.6 is past the 0.5 release time, so the level is 0 and the stage is idle; later calls stay
    // at 0.
    EXPECT_FLOAT_EQ(adsr.process(0.6f), 0.f);
    EXPECT_EQ(adsr.stage(), Adsr::kIdle);
    EXPECT_FLOAT_EQ(adsr.process(0.f), 0.f);
}

TEST(Adsr, DecayCrossesMinus48DbAtHalfTheDecayTime)
{
    // The decay covers 96 dB over its time, so the distance to sustain is 48 dB down at half.
    Adsr adsr = makeAdsr(0.f, 1.f, 0.f, 1.f);
    adsr.trigger();
    int crossing = -1;
    for (int i = 1; i <= 1000; ++i)
    {
        // The threshold is 10^-2.4, which is -48 dB. With sustain 0 the level is 1 - curve(t) =
        // 10^(-4.8 t), which crosses it at t = 0.5, step 500 of 1 ms each.
        if (adsr.process(i * 0.001f) < std::pow(10.f, -48.f / 20.f))
        {
            crossing = i;
            break;
        }
    }
    EXPECT_NEAR(crossing, 500, 1);
}

TEST(Adsr, ZeroTimesAreInstantaneous)
{
    Adsr adsr = makeAdsr(0.f, 0.f, 0.3f, 0.f);
    adsr.trigger();
    EXPECT_FLOAT_EQ(adsr.process(0.f), 0.f) << "zero attack starts at 0";
    EXPECT_FLOAT_EQ(adsr.process(0.001f), 0.3f) << "and jumps through decay to sustain";
    EXPECT_EQ(adsr.stage(), Adsr::kSustain);
    adsr.release();
    EXPECT_FLOAT_EQ(adsr.process(0.001f), 0.f);
    EXPECT_EQ(adsr.stage(), Adsr::kIdle);
}

TEST(Adsr, CurveEnds)
{
    EXPECT_FLOAT_EQ(Adsr::curve(0.f), 0.f);
    // curve(1) falls 10^-4.8 (96 dB) short of 1, and curve(0.5) falls 10^-2.4 (48 dB) short.
    EXPECT_NEAR(Adsr::curve(1.f), 1.f - std::pow(10.f, -4.8f), 1e-6f);
    EXPECT_NEAR(Adsr::curve(0.5f), 1.f - std::pow(10.f, -2.4f), 1e-6f);
}

// Times, sustain and gate changed at random moments of every stage, as a host's automation
// does: the level stays a finite value between 0 and 1 whatever the order.
TEST(Adsr, ChangesAtAnyMomentOfAnyStageKeepTheLevelInRange)
{
    std::mt19937 random(20261213);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    // Zero times, short ones and long ones, so a change can land before or after what elapsed.
    const auto randomTime = [&]
    {
        const float u = unit(random);
        // 15 % of times are exactly zero; the rest are log-uniform from 1 ms (4000^0) to 4 s
        // (4000^1).
        return u < 0.15f ? 0.f : 0.001f * std::pow(4000.f, unit(random));
    };
    // One counter per stage() value. The final check wants more than 200 changes in each stage
    // from attack through release.
    int changesByStage[5] = {};
    for (int trial = 0; trial < 400; ++trial)
    {
        Adsr adsr = makeAdsr(randomTime(), randomTime(), unit(random), randomTime());
        adsr.trigger();
        float t = 0.f;
        // Release falls at a random step below 400 of 600, so each trial also runs at least 200
        // steps after it.
        const int releaseAt = static_cast<int>(unit(random) * 400.f);
        for (int step = 0; step < 600; ++step)
        {
            if (step == releaseAt)
            {
                adsr.release();
                // process takes the time since the latest gate event, so the clock restarts at
                // release.
                t = 0.f;
            }
            if (unit(random) < 0.1f)
            {
                ++changesByStage[adsr.stage()];
                // Picks one of the four parameters to change.
                switch (random() % 4)
                {
                case 0:
                    adsr.setAttack(randomTime());
                    break;
                case 1:
                    adsr.setDecay(randomTime());
                    break;
                case 2:
                    adsr.setSustain(unit(random));
                    break;
                default:
                    adsr.setRelease(randomTime());
                    break;
                }
            }
            const float level = adsr.process(t);
            ASSERT_TRUE(level >= 0.f && level <= 1.f)
                << "trial " << trial << " step " << step << " stage " << adsr.stage() << " level "
                << level << " (attack " << adsr.attack() << ", decay " << adsr.decay()
                << ", sustain " << adsr.sustain() << ", t " << t << ")";
            // Each step advances up to 0.7 ms, so 600 steps span at most 0.42 s. That is shorter
            // than the longest random times, so many changes land mid-stage.
            t += 0.0007f * unit(random);
        }
    }
    for (int stage = Adsr::kAttack; stage <= Adsr::kRelease; ++stage)
        EXPECT_GT(changesByStage[stage], 200) << "stage " << stage << " saw too few changes";
}

TEST(Adsr, AttackLengthenedDuringTheDecayHoldsTheDecayAtItsTop)
{
    Adsr adsr = makeAdsr(0.01f, 0.002f, 0.8f, 1.f);
    adsr.trigger();
    // At 0.011 the 2 ms decay is half done: 0.8 + 0.2 * (1 - curve(0.5)).
    EXPECT_NEAR(adsr.process(0.011f), 0.8f + 0.2f * std::pow(10.f, -2.4f), 1e-5f);
    adsr.setAttack(1.f);
    // With a 1 s attack, t = 0.012 falls inside the attack span again. Yet the stage stays decay
    // and the level is held at 1 rather than dropping back along the attack.
    EXPECT_FLOAT_EQ(adsr.process(0.012f), 1.f);
    EXPECT_EQ(adsr.stage(), Adsr::kDecay);
    EXPECT_NEAR(adsr.process(1.001f), 0.8f + 0.2f * std::pow(10.f, -2.4f), 1e-5f)
        << "the decay runs again from the new attack's end";
    // 1.01 is past the new attack plus the 2 ms decay, so the level settles at sustain.
    EXPECT_FLOAT_EQ(adsr.process(1.01f), 0.8f);
    EXPECT_EQ(adsr.stage(), Adsr::kSustain);
}
