#include "dsp/modulation/adsr.h"

#include <gtest/gtest.h>

#include <cmath>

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
    EXPECT_NEAR(adsr.process(0.25f), 0.8f * std::pow(10.f, -2.4f), 1e-6f);
    EXPECT_EQ(adsr.stage(), Adsr::kRelease);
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
    EXPECT_NEAR(Adsr::curve(1.f), 1.f - std::pow(10.f, -4.8f), 1e-6f);
    EXPECT_NEAR(Adsr::curve(0.5f), 1.f - std::pow(10.f, -2.4f), 1e-6f);
}
