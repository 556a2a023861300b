/*
 * Tests the mixer's equal-power balance through a probe voice: each case sets the mixer's plain
 * values, plays a note and runs the voice driver. It then reads two things. `published` takes the
 * three level pins the mixer writes. `heard` takes what the oscillator and noise probes read on
 * their own level pins, which the fixed routes fill one run later. Both give the same Levels, so
 * one `expectLevels` checks either.
 */
#include "graph/mixer/processor.h"

#include "tests/graph/voice_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vantle::Test;
namespace MixerPin = Mod::MixerPin;
namespace NoisePin = Mod::NoisePin;
namespace OscillatorPin = Mod::OscillatorPin;

namespace
{

// Ordered osc1, osc2, noise, the same for the mixer's pins and for the generators' reads.
struct Levels
{
    float osc1, osc2, noise;
};

// Balance runs from -100 (Osc1 only) to +100 (Osc2 only), and both levels are percentages.
void setMixer(ProbeVoice& voice, float balance, float oscPercent, float noisePercent)
{
    voice.setPlain(Id::kMixer, Vantle::Mixer::Param::kBalance, balance);
    voice.setPlain(Id::kMixer, Vantle::Mixer::Param::kOscLevel, oscPercent);
    voice.setPlain(Id::kMixer, Vantle::Mixer::Param::kNoise, noisePercent);
}

// What the mixer publishes in this run.
Levels published(const ProbeVoice& voice)
{
    return {voice.source(MixerPin::kOsc1Level, Id::kMixer),
            voice.source(MixerPin::kOsc2Level, Id::kMixer),
            voice.source(MixerPin::kNoiseLevel, Id::kMixer)};
}

// What the generators read through the fixed routes in this run.
Levels heard(ProbeVoice& voice)
{
    // The probes keep the last value each generator read on its level pin.
    return {voice.module<OscillatorProbe>(Id::kOsc1).read[OscillatorPin::kLevel],
            voice.module<OscillatorProbe>(Id::kOsc2).read[OscillatorPin::kLevel],
            voice.module<NoiseProbe>(Id::kNoise).read[NoisePin::kLevel]};
}

void expectLevels(const Levels& actual, const Levels& expected)
{
    EXPECT_NEAR(actual.osc1, expected.osc1, 1e-5f);
    EXPECT_NEAR(actual.osc2, expected.osc2, 1e-5f);
    EXPECT_NEAR(actual.noise, expected.noise, 1e-5f);
}

// cos(pi / 4): each oscillator's share at a centred balance, so the two squared add to 1.
const float kHalfPower = std::sqrt(0.5f);

} // namespace

TEST(Mixer, LevelsFollowTheEqualPowerBalance)
{
    struct Case
    {
        const char* name;
        float balance, oscPercent, noisePercent;
        Levels expected;
    };
    // Balance maps linearly onto a quarter turn, with -100 at 0 and +100 at pi / 2. So -50 gives
    // pi / 8, Osc1 gets cos and Osc2 gets sin. The Osc level percentage scales both, and the Noise
    // percentage passes straight through as the noise level.
    const Case cases[] = {
        {"defaults", 0.f, 100.f, 0.f, {kHalfPower, kHalfPower, 0.f}},
        {"osc1_alone", -100.f, 100.f, 0.f, {1.f, 0.f, 0.f}},
        {"osc2_alone", 100.f, 100.f, 0.f, {0.f, 1.f, 0.f}},
        // cos(pi/8), sin(pi/8)
        {"quarter_towards_osc1", -50.f, 100.f, 0.f, {0.9238795f, 0.3826834f, 0.f}},
        {"half_level_and_half_noise",
         0.f,
         50.f,
         50.f,
         {0.5f * kHalfPower, 0.5f * kHalfPower, 0.5f}},
        {"silent_oscillators", 30.f, 0.f, 100.f, {0.f, 0.f, 1.f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProbeVoice voice;
        setMixer(voice, c.balance, c.oscPercent, c.noisePercent);
        voice.driver.noteOn(60);
        voice.driver.run();
        expectLevels(published(voice), c.expected);
        // Routes 33..35 run before the mixer: the generators hear this run's
        // levels one run later, unchanged.
        voice.driver.run();
        expectLevels(heard(voice), c.expected);
    }
}

TEST(Mixer, PowerStaysConstantAcrossTheBalance)
{
    ProbeVoice voice;
    // One voice is reused across 17 balance steps; each run publishes levels from the latest
    // settings.
    for (float balance = -100.f; balance <= 100.f; balance += 12.5f)
    {
        SCOPED_TRACE(balance);
        setMixer(voice, balance, 80.f, 0.f);
        voice.driver.run();
        const Levels l = published(voice);
        // At 80 % the squared levels should sum to 0.8 * 0.8 = 0.64 at every balance.
        EXPECT_NEAR(l.osc1 * l.osc1 + l.osc2 * l.osc2, 0.8f * 0.8f, 1e-5f);
    }
}

TEST(Mixer, ModulationMovesTheBalanceAndScalesTheLevels)
{
    struct Case
    {
        const char* name;
        float balance;
        const char* source;
        const char* target;
        float depthPercent;
        Levels expected;
    };
    // Noise at 50 % throughout; ModWheel stays at 0.
    const Case cases[] = {
        {"balance_pushed_past_the_end", 60.f, "Constant1", "Mixer.O1:O2", 60.f, {0.f, 1.f, 0.5f}},
        {"source_at_0_full_depth_silences_oscillators",
         0.f,
         "ModWheel",
         "Mixer.O1+O2",
         100.f,
         {0.f, 0.f, 0.5f}},
        {"source_at_1_negative_depth_silences_oscillators",
         0.f,
         "Constant1",
         "Mixer.O1+O2",
         -100.f,
         {0.f, 0.f, 0.5f}},
        {"noise_halved", 0.f, "Constant1", "Mixer.Noise", -50.f, {kHalfPower, kHalfPower, 0.25f}},
    };
    // In the first case a balance of 60 plus a full Constant1 source at depth 60 lands beyond
    // +100. The expected levels show it held at the Osc2 end, and the noise stays at 0.5.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProbeVoice voice;
        // The ModWheel is pinned at 0, so the ModWheel case modulates with a source of exactly 0.
        voice.setPlain(Id::kModMatrix, Mod::Matrix::Param::kModWheel, 0.f);
        setMixer(voice, c.balance, 100.f, 50.f);
        voice.setSlot(Id::kSlot1, c.source, c.target, c.depthPercent);
        voice.driver.noteOn(60);
        // User slots run after the mixer: it hears them from the next run.
        voice.driver.run();
        voice.driver.run();
        expectLevels(published(voice), c.expected);
    }
}
