// Rendering of the voice master: the voices at twice the host rate, their sum, the half-band
// decimation back to the host rate, silence flags and the idle rule.

#include "components/voicing/master/processor.h"

#include "components/effect/amplifier/processor.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine/voice_master_rig.h"
#include "tests/support/signal_probes.h"

#include "pluginterfaces/vst/ivstnoteexpression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

using namespace Vantle::Test;
using namespace Tolvek::Components::Voicing::Master;
using Tolvek::AudioCore::ProcessorEvent;
namespace Ids = Tolvek::Parameter::ComponentId;

namespace
{

// Host rate of the rig; the voices run at twice this rate and the half-band brings their sum back
// down to it.
constexpr double kHostRate = VoiceMasterRig::kHostRate;
// A voice at the catalogue's defaults: equal-power mixer balance times equal-power pan.
const double kVoiceLevelDb = toDb(0.5);
// The half-band's stop band (0.27 to 0.5 of the voice rate) attenuates by at least this much.
constexpr double kStopBandDb = 106.0;

// The output of one voice playing a fixed-frequency sine, after the attack has settled.
struct Recording
{
    std::vector<float> left, right;
};

// fixedHz makes voice 0 play a sine at that frequency whatever the key. The first 50 ms are
// rendered and dropped so the attack is over, and then both channels are recorded for the given
// length.
Recording recordTone(double voiceHz, double seconds = 0.4)
{
    VoiceMasterRig rig;
    rig.tone(0).fixedHz = voiceHz;
    rig.noteOn(60);
    rig.render(0.05);
    Recording r;
    rig.render(seconds, &r.left, &r.right);
    return r;
}

// Largest absolute sample among the first n, widened to double.
double maxAbs(const float* x, int32_t n)
{
    double m = 0.0;
    for (int32_t k = 0; k < n; ++k)
        m = std::max(m, static_cast<double>(std::fabs(x[k])));
    return m;
}

} // namespace

TEST(VoiceMasterDecimation, PassbandTonesComeOutAtTheirFrequencyAndLevel)
{
    struct Case
    {
        const char* name;
        double hz;
        bool flat; // inside the half-band's flat passband: level checked too
    };
    // Past the flat band's edge, only the frequency is checked, because the level may already be
    // falling.
    const Case cases[] = {
        {"1 kHz", 1000.0, true},
        {"0.44 of the host rate, the flat band's edge", 0.44 * kHostRate, true},
        {"0.45 of the host rate", 0.45 * kHostRate, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Recording r = recordTone(c.hz);
        for (const auto* channel : {&r.left, &r.right})
        {
            // A short stretch keeps the peak search quick; the level uses the whole recording.
            const std::span<const float> stretch(channel->data(), 4096);
            // The peak is searched within 1 percent of the tone, and the result must be within
            // half a cent of it.
            const double hz = peakFrequency(stretch, kHostRate, 0.99 * c.hz, 1.01 * c.hz);
            EXPECT_NEAR(centsBetween(hz, c.hz), 0.0, 0.5);
            if (c.flat)
            {
                EXPECT_NEAR(toDb(toneAmplitude(*channel, c.hz, kHostRate)), kVoiceLevelDb, 0.01);
            }
        }
    }
}

TEST(VoiceMasterDecimation, TonesAboveTheHostNyquistAreSuppressedByTheStopBand)
{
    struct Case
    {
        const char* name;
        double voiceHz;
        double aliasHz; // where the tone would fold to at the host rate
    };
    // The voice rate is twice the host rate, so a tone above the host Nyquist folds to host rate
    // minus its frequency. For example, 28800 Hz is 0.3 of a 96000 Hz voice rate and folds to
    // 48000 - 28800 = 19200 Hz.
    const Case cases[] = {
        {"0.3 of the voice rate", 28800.0, 19200.0},
        {"0.375 of the voice rate", 36000.0, 12000.0},
        {"0.45 of the voice rate", 43200.0, 4800.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Recording r = recordTone(c.voiceHz);
        for (const auto* channel : {&r.left, &r.right})
        {
            const double aliasDb = toDb(toneAmplitude(*channel, c.aliasHz, kHostRate));
            // Whatever reaches the alias frequency must lie at least kStopBandDb below the level
            // of a single voice.
            EXPECT_LE(aliasDb, kVoiceLevelDb - kStopBandDb);
        }
    }
}

TEST(VoiceMasterDecimation, VoicesAreSummedEachOnce)
{
    VoiceMasterRig rig;
    // The two voices play at different frequencies and each must come out at one voice's level. A
    // voice summed twice would read about 6 dB too high.
    rig.tone(0).fixedHz = 1000.0;
    rig.tone(1).fixedHz = 3000.0;
    rig.noteOn(60);
    rig.noteOn(64);
    rig.render(0.05);
    std::vector<float> out;
    rig.render(0.2, &out);
    EXPECT_NEAR(toDb(toneAmplitude(out, 1000.0, kHostRate)), kVoiceLevelDb, 0.01);
    EXPECT_NEAR(toDb(toneAmplitude(out, 3000.0, kHostRate)), kVoiceLevelDb, 0.01);
}

TEST(VoiceMasterSilence, AnIdleMasterWritesNothingAndFlagsTheOutputSilent)
{
    VoiceMasterRig rig;
    ASSERT_TRUE(rig.master->isIdle());
    // The buffers are filled with 0.25 before the run. An idle master writes nothing, so 0.25 must
    // remain and both channels must be flagged silent.
    rig.run(VoiceMasterRig::kHostRun, 0.25f);
    EXPECT_EQ(rig.bus().silenceFlags, Processor::kStereoSilent);
    for (int32_t k = 0; k < VoiceMasterRig::kHostRun; ++k)
    {
        ASSERT_EQ(rig.left()[k], 0.25f);
        ASSERT_EQ(rig.right()[k], 0.25f);
    }
}

TEST(VoiceMasterSilence, GoesIdleOnceTheLastVoiceHasFadedAndWakesOnTheNextNote)
{
    VoiceMasterRig rig;
    // Hard left: the right channel is exactly silent, so its bit shows on its own (the unused
    // channels 2 and 3 are silent too).
    rig.setVoicePlain(Ids::kAmp, Tolvek::Components::Effect::Amplifier::kPanParam, -100.f);
    rig.noteOn(60);
    rig.render(0.05);
    EXPECT_EQ(rig.bus().silenceFlags, 0u);
    EXPECT_GT(maxAbs(rig.left(), VoiceMasterRig::kHostRun), 0.1);

    rig.noteOff(60);
    // Integer division makes this a whole number of runs per millisecond, and it is used to bound
    // when the voice is freed.
    const int32_t runsPerMs = static_cast<int32_t>(kHostRate / 1000.0 / VoiceMasterRig::kHostRun);
    int32_t freedAt = -1;
    int32_t idleAt = -1;
    // The loop stops once the output is idle, or after 1500 runs at most.
    for (int32_t run = 0; run < 1500 && idleAt < 0; ++run)
    {
        rig.run();
        const bool voiceActive = rig.master->voiceTable().isActive();
        const bool leftSilent = maxAbs(rig.left(), VoiceMasterRig::kHostRun) <= 1e-22;
        // Records the first run in which no voice is active any more.
        if (!voiceActive && freedAt < 0) freedAt = run;
        if (voiceActive)
        {
            ASSERT_EQ(rig.bus().silenceFlags, 0u) << "run " << run << ": a voice still sounds";
        }
        else if (!leftSilent)
        {
            // Bit 0 (left) is clear while the other three bits are set: right is silent from the
            // hard-left pan, and channels 2 and 3 are unused.
            ASSERT_EQ(rig.bus().silenceFlags, 0b1110u) << "run " << run << ": the left still rings";
        }
        else
        {
            // The first run with no active voice and a left channel at or below 1e-22 is where the
            // master should have gone idle.
            idleAt = run;
        }
    }
    // 5 ms release, then the amplifier's 1 ms glide to 0.
    ASSERT_GE(freedAt, 5 * runsPerMs / 2);
    ASSERT_LE(freedAt, 20 * runsPerMs);
    ASSERT_GT(idleAt, freedAt) << "the decimators' tail rings on after the last voice";
    EXPECT_EQ(rig.bus().silenceFlags, 0b1111u) << "every channel of the bus below 1e-22";
    EXPECT_TRUE(rig.master->isIdle());

    // Once idle, each run leaves the 0.25 fill untouched, and the flags mark both channels silent.
    for (int32_t run = 0; run < 10; ++run)
    {
        rig.run(VoiceMasterRig::kHostRun, 0.25f);
        ASSERT_EQ(rig.bus().silenceFlags, Processor::kStereoSilent);
        ASSERT_EQ(rig.left()[0], 0.25f) << "idle: nothing written";
    }

    rig.noteOn(62);
    // A note-on wakes the master right away, before the next process call.
    EXPECT_FALSE(rig.master->isIdle());
    rig.run();
    EXPECT_EQ(rig.bus().silenceFlags, 0u);
}

TEST(VoiceMasterRuns, VoicesRunTwiceAsManyFramesAtTwiceThePosition)
{
    struct Case
    {
        const char* name;
        int32_t frames;
        int64_t position;
        int32_t voiceFrames;
        int64_t voicePosition;
    };
    // Voice frames are twice the host frames and voice position twice the host position. In the
    // oversized case 40 frames are cut to 32, giving 64 voice frames, and position 64 becomes 128.
    const Case cases[] = {
        {"full run", 32, 0, 64, 0},
        {"short run", 17, 1000, 34, 2000},
        {"single frame", 1, 123457, 2, 246914},
        {"oversized run, cut to what the buffers hold", 40, 64, 64, 128},
    };
    VoiceMasterRig rig;
    rig.data.processContext.tempo = 133.0;
    rig.noteOn(60);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        rig.data.position = c.position;
        rig.run(c.frames);
        EXPECT_EQ(rig.tone(0).lastFrames, c.voiceFrames);
        EXPECT_EQ(rig.tone(0).lastPosition, c.voicePosition);
        // The host's tempo reaches the voices unchanged; only the frame count and position are
        // scaled.
        EXPECT_EQ(rig.tone(0).lastTempo, 133.0) << "the host's context, unchanged";
    }
}

TEST(VoiceMasterRuns, EveryEventPositionIsDoubledInPlace)
{
    using namespace Steinberg::Vst;
    struct Case
    {
        const char* name;
        ProcessorEvent event;
    };
    ProcessorEvent data;
    data.type = Event::kDataEvent;
    const Case cases[] = {
        {"note-on", noteOnEvent(60, 1.f, 5)},
        {"poly pressure", polyPressureEvent(0.5f, 5)},
        {"note expression", noteExpressionEvent(kTuningTypeID, 0.5, 5)},
        {"data", data},
        {"glide", glideEvent(0.1f)},
        {"note-off", noteOffEvent(60, 5)},
    };
    VoiceMasterRig rig;
    rig.data.position = 700;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Whatever the event type, the event comes back with the host position doubled: 700
        // becomes 1400.
        EXPECT_EQ(rig.send(c.event).position, 1400);
    }
    EXPECT_EQ(rig.voice(0).noteOnPosition, 1400) << "the voice stores the doubled position";
}

TEST(VoiceMasterRuns, OnlyPlayingAndReleasedVoicesAreRendered)
{
    VoiceMasterRig rig;
    for (int16_t pitch : {60, 64, 67})
        rig.noteOn(pitch);
    rig.run();
    // The three keys take voices 0 to 2, and no other voice runs.
    for (int16_t i = 0; i < 16; ++i)
        EXPECT_EQ(rig.tone(i).runs, i < 3 ? 1 : 0) << "voice " << i;

    rig.render(0.02);
    const int32_t beforeRelease = rig.tone(1).runs;
    rig.noteOff(64);
    rig.render(0.05);
    const int32_t releasedRuns = rig.tone(1).runs;
    const int32_t playingRuns = rig.tone(0).runs;
    // The released voice keeps rendering through its release, so it must run more than twice after
    // the note-off.
    EXPECT_GT(releasedRuns, beforeRelease + 2) << "rendered through its release";
    rig.run();
    // Once its release has died away, voice 1 is freed and no longer runs, while the playing voice
    // 0 still runs on each call.
    EXPECT_EQ(rig.tone(1).runs, releasedRuns) << "freed once silent";
    EXPECT_EQ(rig.tone(0).runs, playingRuns + 1);

    // Without an output bus or frames nothing runs.
    rig.data.outputs = nullptr;
    rig.run();
    rig.data.outputs = &rig.bus();
    rig.run(0);
    EXPECT_EQ(rig.tone(0).runs, playingRuns + 1);
}

TEST(VoiceMasterRuns, SixteenSoundingVoicesRunWithoutAllocating)
{
    VoiceMasterRig rig;
    // The counter starts after the rig is built. It covers note-ons, pressure, expression,
    // sustain, a steal, a release and a glide-mode switch.
    AllocationCounter allocations;
    for (int16_t i = 0; i < 16; ++i)
        rig.noteOn(static_cast<int16_t>(48 + i), 0.8f, 100 + i);
    rig.render(0.02);
    rig.send(polyPressureEvent(0.5f, 103));
    rig.send(noteExpressionEvent(Steinberg::Vst::kTuningTypeID, 0.6, 104));
    rig.setMaster(Param::kSustain, 1.f);
    for (int16_t i = 0; i < 8; ++i)
        rig.noteOff(static_cast<int16_t>(48 + i), 100 + i);
    // All 16 voices are busy here, so this key has to take over one of them.
    rig.noteOn(80, 0.8f, 200); // steals
    rig.render(0.01);
    rig.setMaster(Param::kSustain, 0.f);
    rig.render(0.02);
    rig.setMaster(Param::kGlideMode, 1.f);
    rig.run();
    rig.noteOn(60);
    rig.noteOn(65);
    rig.noteOff(65);
    rig.render(0.05);
    EXPECT_EQ(allocations.count(), 0u);
}
