/*
 * Tests the voice master in glide mode through VoiceMasterRig, where all held keys share one voice
 * that follows the top of the note stack. Each new top key, whether pressed or uncovered by a
 * release, sends a glide to the voice's tone probe and no new note-on, and the voice keeps its
 * velocity and its envelope stage. Only the release of the last held key releases the voice.
 * Switching the mode either way cuts every voice at the next process call, and with the mode off
 * two keys take two voices as usual.
 */
#include "components/voicing/master/glide_processor.h"

#include "components/modulation/envelope/processor.h"
#include "dsp/modulation/adsr.h"
#include "tests/support/engine/voice_master_rig.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

using namespace Vantle::Test;
using namespace Tolvek::Components::Voicing::Master;
using Tolvek::AudioCore::pitchToKey;

namespace
{

struct Glide : ::testing::Test
{
    Glide()
    {
        // A value of 1 turns glide on, and the mode change only takes effect at a process call, so
        // the run is needed before any note is played.
        rig.setMaster(Param::kGlideMode, 1.f);
        rig.run(); // takes up the mode change
    }

    int32_t activeVoices() const
    {
        int32_t count = 0;
        // Any state other than kFree counts, so a released voice still counts as active.
        for (int16_t i = 0; i < rig.master->voiceCount(); ++i)
            count += rig.state(i) != kFree;
        return count;
    }

    // Pitch of the output over the next 0.1 s, after the glide has settled, searched within a
    // semitone of the expected pitch.
    double settledHz(int32_t expectedPitch)
    {
        // Skips 20 ms so the glide is over before the measured stretch begins.
        rig.render(0.02);
        std::vector<float> out;
        rig.render(0.1, &out);
        const double hz = ToneProbe::pitchToHz(expectedPitch);
        // The factors 0.944 and 1.059 put the search band about one semitone below and above the
        // expected frequency.
        return peakFrequency(out, VoiceMasterRig::kHostRate, hz * 0.944, hz * 1.059);
    }

    VoiceMasterRig rig;
};

} // namespace

TEST_F(Glide, ASecondKeyMovesTheSoundingVoiceWithoutANewAttack)
{
    rig.noteOn(60, 0.8f);
    const double startHz = settledHz(60);
    EXPECT_NEAR(centsBetween(startHz, ToneProbe::pitchToHz(60)), 0.0, 1.0);

    std::vector<float> out;
    rig.noteOn(67, 0.3f);
    rig.render(0.1, &out);

    EXPECT_EQ(activeVoices(), 1);
    EXPECT_EQ(rig.pitchOf(0), 67);
    // The second key reuses voice 0: only the first key's note-on reached its tone probe.
    EXPECT_EQ(rig.tone(0).noteOns, 1) << "envelopes are not retriggered";
    EXPECT_FLOAT_EQ(rig.voice(0).velocity, 0.8f) << "the velocity stays";
    EXPECT_EQ(rig.tone(0).glides, 1);
    EXPECT_FLOAT_EQ(rig.tone(0).glideKey, pitchToKey(67));
    const auto* ampEnv = processorOf<Tolvek::Components::Modulation::Envelope::Processor>(
        rig.voice(0), Tolvek::Parameter::ComponentId::kAmpEnv);
    // The amp envelope stays in sustain, which shows that the glide did not restart the attack.
    EXPECT_EQ(ampEnv->stages().stage(), Tolvek::Dsp::Modulation::Adsr::kSustain);
    // The level holds through the move: over every stretch longer than a period the peak stays
    // at the sustained 0.5.
    constexpr std::size_t kWindow = 256;
    // Windows of 256 samples advance by 128, so each one overlaps the next by half and the whole
    // recording is covered.
    for (std::size_t start = 0; start + kWindow <= out.size(); start += kWindow / 2)
    {
        const std::span<const float> window(out.data() + start, kWindow);
        ASSERT_NEAR(peak(window), 0.5, 0.01) << "from sample " << start;
    }
    EXPECT_NEAR(centsBetween(settledHz(67), ToneProbe::pitchToHz(67)), 0.0, 1.0);
}

TEST_F(Glide, ReleasingTheTopKeyGlidesBackToTheKeyBelow)
{
    rig.noteOn(60);
    rig.noteOn(67);
    rig.render(0.02);
    rig.noteOff(67);

    EXPECT_EQ(rig.state(0), kPlaying);
    EXPECT_EQ(rig.pitchOf(0), 60);
    EXPECT_EQ(rig.tone(0).noteOffs, 0);
    // Two glides are counted: the move up to 67 and the move back down to 60.
    EXPECT_EQ(rig.tone(0).glides, 2);
    EXPECT_FLOAT_EQ(rig.tone(0).glideKey, pitchToKey(60));
    EXPECT_NEAR(centsBetween(settledHz(60), ToneProbe::pitchToHz(60)), 0.0, 1.0);
}

TEST_F(Glide, ReleasingAKeyBelowTheTopChangesNothingAudible)
{
    rig.noteOn(60);
    rig.noteOn(64);
    rig.noteOn(67);
    rig.noteOff(64);

    EXPECT_EQ(rig.pitchOf(0), 67);
    EXPECT_EQ(rig.tone(0).glides, 2);
    EXPECT_EQ(rig.tone(0).noteOffs, 0);
    // Only 60 and 67 are left on the stack; 67 stays on top, so the voice does not move.
    EXPECT_EQ(rig.master->noteStack().size(), 2u);

    // 64 has left the stack, so the top falls back past it.
    rig.noteOff(67);
    EXPECT_FLOAT_EQ(rig.tone(0).glideKey, pitchToKey(60));
}

TEST_F(Glide, ReleasingTheLastKeyReleasesTheVoice)
{
    rig.noteOn(60);
    rig.noteOn(62);
    rig.noteOff(60);
    EXPECT_EQ(rig.state(0), kPlaying);
    rig.noteOff(62);
    EXPECT_EQ(rig.state(0), kReleased);
    EXPECT_EQ(rig.tone(0).noteOffs, 1);
    EXPECT_TRUE(rig.master->noteStack().empty());
}

TEST_F(Glide, SwitchingGlideModeCutsEveryVoiceAtTheNextProcessCall)
{
    struct Case
    {
        const char* name;
        float from, to;
    };
    for (const Case& c : {Case{"off to on", 0.f, 1.f}, Case{"on to off", 1.f, 0.f}})
    {
        SCOPED_TRACE(c.name);
        VoiceMasterRig fresh;
        fresh.setMaster(Param::kGlideMode, c.from);
        fresh.run();
        fresh.setMaster(Param::kSustain, 1.f);
        fresh.noteOn(60);
        fresh.noteOn(64);
        fresh.noteOff(60);
        fresh.run();
        ASSERT_TRUE(fresh.master->voiceTable().isActive());

        fresh.setMaster(Param::kGlideMode, c.to);
        // This note-on arrives after the mode switch but before the process call, and it is cut
        // along with the rest, so the stack ends empty.
        fresh.noteOn(67); // between the switch and the next call: cut as well
        const int32_t runs = fresh.tone(0).runs;
        fresh.run();
        EXPECT_FALSE(fresh.master->voiceTable().isActive());
        EXPECT_TRUE(fresh.master->noteStack().empty());
        // Sustain is on, so the release of 60 was held back; the cut leaves no held note-off
        // behind.
        EXPECT_EQ(fresh.master->heldNoteOffs(), 0u);
        EXPECT_EQ(fresh.tone(0).runs, runs) << "no voice was rendered";
        EXPECT_EQ(fresh.tone(0).noteOffs, 0) << "cut, not released";
    }
}

// No glide mode is set here, so each key takes its own voice and no glide is sent.
TEST(GlideOff, TwoKeysPlayTwoVoicesLikeThePlainMaster)
{
    VoiceMasterRig rig;
    rig.noteOn(60);
    rig.noteOn(67);
    EXPECT_EQ(rig.state(0), kPlaying);
    EXPECT_EQ(rig.state(1), kPlaying);
    EXPECT_EQ(rig.tone(0).glides, 0);
    rig.noteOff(67);
    EXPECT_EQ(rig.state(1), kReleased);
}
