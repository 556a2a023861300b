/*
 * Checks the score text format. parsePitch reads a MIDI pitch from a number or a note name, or
 * returns -1. parseScore turns lines of 'beat command ...' into EngineEvent values at sample
 * frames, ordered by frame. Beats become frames through the tempo in force at each beat. On a
 * fault, parseScore reports the faulty line and a message.
 */
#include "tools/engine/score.h"

#include "parameter/component_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using namespace Vantle::Tools;
using Kind = EngineEvent::Kind;
namespace Id = Tolvek::Parameter::ComponentId;
using Tolvek::Parameter::makeTag;
} // namespace

TEST(Score, PitchesByNumberOrName)
{
    struct Case
    {
        const char* text;
        int32_t pitch;
    };
    // Octaves count from C-1 = 0, so C4 = 60 and G9 = 127 is the top. Anything outside 0..127
    // gives -1, and so does an H, a letter without an octave, or trailing text. Letters may be
    // either case, so 'c5' = 72.
    const Case cases[] = {
        {"60", 60}, {"C4", 60},  {"E4", 64},  {"F#3", 54},  {"Bb2", 46}, {"c5", 72},
        {"C-1", 0}, {"G9", 127}, {"G#9", -1}, {"Cb-1", -1}, {"128", -1}, {"-1", -1},
        {"H2", -1}, {"C", -1},   {"", -1},    {"C4x", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsePitch(c.text), c.pitch) << '"' << c.text << '"';
}

TEST(Score, BeatsBecomeFramesThroughTheTempoInForce)
{
    // At 60 BPM a beat is 48000 frames: the E4 ends at 48000 and the tempo change at beat 2 lands
    // at 96000. At 120 BPM a beat is 24000 frames, so beat 3 is 120000 and the C4's end at beat 4
    // is 144000. Velocity 127 maps to 1 and 63.5 to 0.5.
    const auto result = parseScore("# two bars\n"
                                   "0 tempo 60\n"
                                   "0 note E4 127 1   # a whole second\n"
                                   "2 tempo 120\n"
                                   "3 note C4 63.5 1\n",
                                   48000.0);
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& e = result.score.events;
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].kind, Kind::Tempo);
    EXPECT_EQ(e[1].kind, Kind::NoteOn);
    EXPECT_EQ(e[1].pitch, 64);
    EXPECT_FLOAT_EQ(e[1].velocity, 1.f);
    EXPECT_EQ(e[2].kind, Kind::NoteOff);
    EXPECT_EQ(e[2].frame, 48000);
    EXPECT_EQ(e[3].frame, 96000) << "beat 2 at 60 BPM";
    EXPECT_EQ(e[4].frame, 120000) << "beat 3, half a second later at 120 BPM";
    EXPECT_FLOAT_EQ(e[4].velocity, 0.5f);
    EXPECT_EQ(e[5].frame, 144000);
    EXPECT_EQ(result.score.lastFrame, 144000);
}

TEST(Score, ANoteEndingWhereTheSameNoteStartsEndsFirst)
{
    // With no tempo line, a beat at 44100 Hz is 22050 frames. The note from beat 0 ends where the
    // one at beat 1 starts. Although the later line comes first, the events are sorted, and the
    // NoteOff precedes the NoteOn at the shared frame.
    const auto result = parseScore("1 note A3 100 1\n0 note A3 100 1\n", 44100.0);
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& e = result.score.events;
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[1].frame, 22050);
    EXPECT_EQ(e[1].kind, Kind::NoteOff);
    EXPECT_EQ(e[2].frame, 22050);
    EXPECT_EQ(e[2].kind, Kind::NoteOn);
}

TEST(Score, ParameterLinesSetRampAndPedal)
{
    const auto result = parseScore("0 set Filter.Type AnlgLP24\n"
                                   "0 ramp Filter.Cutoff 20 22050 1\n"
                                   "2 sustain on\n",
                                   48000.0);
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& e = result.score.events;
    // The events are one set, 33 ramp steps and one pedal event. The one-beat ramp lands on 33
    // evenly spaced frames, 0 to 24000 at 48000 Hz, with normalized values i/32 from 0 to 1. The
    // pedal comes at beat 2, frame 48000.
    ASSERT_EQ(e.size(), 1u + 33u + 1u);
    EXPECT_EQ(e[0].tag, makeTag(2, Id::kFilter));
    EXPECT_FLOAT_EQ(e[0].value, 12.f / 14.f);
    for (std::size_t i = 1; i <= 33; ++i)
    {
        EXPECT_EQ(e[i].tag, makeTag(0, Id::kFilter));
        EXPECT_NEAR(e[i].value, static_cast<float>(i - 1) / 32.f, 1e-6f);
        EXPECT_EQ(e[i].frame, std::llround(24000.0 * static_cast<double>(i - 1) / 32.0));
    }
    EXPECT_EQ(e.back().tag, EngineEvent::kSustainTag);
    EXPECT_FLOAT_EQ(e.back().value, 1.f);
    EXPECT_EQ(e.back().frame, 48000);
}

TEST(Score, MistakesNameTheirLine)
{
    struct Case
    {
        const char* text;
        int32_t line;
    };
    const Case cases[] = {
        {"x note C4 100 1", 1},
        {"-1 note C4 100 1", 1},
        {"0 play C4", 1},
        {"0 note C4 100", 1},
        {"0 note C4 0 1", 1},
        {"0 note C4 128 1", 1},
        {"0 note C4 100 0", 1},
        {"0 note Q4 100 1", 1},
        {"0 set Filter.Nope 1", 1},
        {"0 set Filter.Type Banana", 1},
        {"0 ramp Filter.Cutoff 20 x 1", 1},
        {"0 sustain maybe", 1},
        {"0 tempo 0", 1},
        {"# fine\n\n0 note C4 100 1\n1 note C4 100 -2", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto result = parseScore(c.text, 48000.0);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.errorLine, c.line);
        EXPECT_FALSE(result.error.empty());
    }
}
