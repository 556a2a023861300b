// The host's Standard MIDI File reader over bytes: whole files of both formats come out with
// their events at the seconds their tempo map gives, and every kind of damage is refused
// with its reason instead of a crash or a partial performance.

#include "tests/tools/host/midi_writer.h"

#include "tools/host/midi_file_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Vantle::Host::parseMidiFile;
using Vantle::Host::PerformanceEvent;
using Vantle::Test::MidiBytes;
using Vantle::Test::midiChunk;
using Vantle::Test::midiFile;
using Kind = Vantle::Host::PerformanceEvent::Kind;

namespace
{

const MidiBytes kEndOfTrack{0x00, 0xFF, 0x2F, 0x00};

MidiBytes closed(MidiBytes events)
{
    events.insert(events.end(), kEndOfTrack.begin(), kEndOfTrack.end());
    return events;
}

// A one-track format 0 file at 96 ticks per quarter note.
MidiBytes single(const MidiBytes& events, bool close = true)
{
    return midiFile(0, 96, {close ? closed(events) : events});
}

struct Expected
{
    double seconds;
    Kind kind;
    int pitch;      // notes and key pressure
    int controller; // controllers
    double value;   // velocity for notes, else the normalized value
};

void expectEvents(const std::vector<PerformanceEvent>& events, const std::vector<Expected>& want)
{
    ASSERT_EQ(events.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        SCOPED_TRACE("event " + std::to_string(i));
        const PerformanceEvent& e = events[i];
        const Expected& w = want[i];
        EXPECT_NEAR(e.seconds, w.seconds, 1e-9);
        EXPECT_EQ(e.kind, w.kind);
        if (w.kind == Kind::Controller)
        {
            EXPECT_EQ(e.controller, w.controller);
            EXPECT_NEAR(e.value, w.value, 1e-12);
        }
        else
        {
            EXPECT_EQ(e.pitch, w.pitch);
            EXPECT_NEAR(w.kind == Kind::PolyPressure ? e.value : e.velocity, w.value, 1e-6);
        }
    }
}

// A tempo track in 3/4 at 120 bpm that drops to 60 bpm after two quarters, and two tracks of
// notes and controllers that lean on running status, at 96 ticks per quarter note.
MidiBytes formatOneFile()
{
    const MidiBytes tempoTrack = closed({
        0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08, // 3/4
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       // 500000 us: 120 bpm
        0x81, 0x40, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, // tick 192: 1000000 us, 60 bpm
    });
    const MidiBytes notes = {
        0x00, 0x90, 0x3C, 0x64, // tick 0: key 60 on
        0x60, 0x3C, 0x00,       // tick 96, running status: velocity 0 is a note-off
        0x60, 0x3E, 0x50,       // tick 192, running status: key 62 on
        0x60, 0x80, 0x3E, 0x40, // tick 288: key 62 off
        0x00, 0xB0, 0x01, 0x7F, // mod wheel full
        0x00, 0xC0, 0x05,       // a program change, dropped
        0x00, 0xA0, 0x3E, 0x20, // key pressure
        0x60, 0xFF, 0x2F, 0x00, // tick 384: end of track
    };
    const MidiBytes bend = closed({
        0x82, 0x20, 0xE0, 0x00, 0x40, // tick 288: pitch bend centre
        0x00, 0xD0, 0x40,             // channel pressure
    });
    return midiFile(1, 96, {tempoTrack, notes, bend});
}

TEST(MidiFileParser, FormatOneMergesTracksAndFollowsTheTempoMap)
{
    const auto parse = parseMidiFile(formatOneFile());
    ASSERT_TRUE(parse.performance) << parse.error;
    const auto& p = *parse.performance;
    // A quarter is 0.5 s up to tick 192 (1 s), then 1 s. At equal ticks the earlier track
    // comes first.
    expectEvents(p.events,
                 {
                     {0.0, Kind::NoteOn, 60, 0, 100 / 127.0},
                     {0.5, Kind::NoteOff, 60, 0, 0.0},
                     {1.0, Kind::NoteOn, 62, 0, 80 / 127.0},
                     {2.0, Kind::NoteOff, 62, 0, 64 / 127.0},
                     {2.0, Kind::Controller, 0, 1, 1.0},
                     {2.0, Kind::PolyPressure, 62, 0, 32 / 127.0},
                     {2.0, Kind::Controller, 0, Steinberg::Vst::kPitchBend, 8192 / 16383.0},
                     {2.0, Kind::Controller, 0, Steinberg::Vst::kAfterTouch, 64 / 127.0},
                 });
    EXPECT_NEAR(p.endSeconds, 3.0, 1e-9) << "the end of the longest track";

    ASSERT_EQ(p.tempo.size(), 2u);
    EXPECT_EQ(p.tempo[0].seconds, 0.0);
    EXPECT_NEAR(p.tempo[0].bpm, 120.0, 1e-9);
    EXPECT_EQ(p.tempo[0].numerator, 3);
    EXPECT_EQ(p.tempo[0].denominator, 4);
    EXPECT_NEAR(p.tempo[1].seconds, 1.0, 1e-12);
    EXPECT_NEAR(p.tempo[1].quarterNotes, 2.0, 1e-12);
    EXPECT_NEAR(p.tempo[1].bpm, 60.0, 1e-9);
    EXPECT_EQ(p.tempo[1].numerator, 3) << "the signature carries on";
    EXPECT_EQ(p.tempo[1].signatureStartQuarterNotes, 0.0);
    // Bars of three quarters from the start: 2.5 s is quarter 3.5, in the bar from 3.
    const auto at = Vantle::Host::musicalTimeAt(p.tempo, 2.5);
    EXPECT_NEAR(at.quarterNotes, 3.5, 1e-12);
    EXPECT_NEAR(at.barStartQuarterNotes, 3.0, 1e-12);
}

// What another reader stopped the process on or lost the file over: an escaped
// system-exclusive event (F7), a chunk of an unknown type before the track, and delta times
// that add up past 2^31 ticks.
TEST(MidiFileParser, FilesOtherReadersFailOnPlayWhole)
{
    {
        SCOPED_TRACE("escaped_sysex");
        const auto parse = parseMidiFile(single({
            0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, // a whole sysex
            0x00, 0xF7, 0x02, 0xF3, 0x01,                   // an escape: song select 1
            0x00, 0xF0, 0x02, 0x43, 0x12,                   // a sysex sent in packets ...
            0x60, 0xF7, 0x02, 0x00, 0xF7,                   // ... and its last packet
            0x00, 0x90, 0x40, 0x64,                         // tick 96: key 64 on
        }));
        ASSERT_TRUE(parse.performance) << parse.error;
        expectEvents(parse.performance->events, {{0.5, Kind::NoteOn, 64, 0, 100 / 127.0}});
    }
    {
        SCOPED_TRACE("unknown_chunk_first");
        MidiBytes bytes = midiFile(0, 96, {}, 1);
        const MidiBytes unknown = midiChunk("XFIH", {0x01, 0x02, 0x03});
        const MidiBytes track =
            midiChunk("MTrk", closed({0x81, 0x40, 0x90, 0x40, 0x64, 0x60, 0x80, 0x40, 0x00}));
        bytes.insert(bytes.end(), unknown.begin(), unknown.end());
        bytes.insert(bytes.end(), track.begin(), track.end());
        const auto parse = parseMidiFile(bytes);
        ASSERT_TRUE(parse.performance) << parse.error;
        expectEvents(parse.performance->events,
                     {{1.0, Kind::NoteOn, 64, 0, 100 / 127.0}, {1.5, Kind::NoteOff, 64, 0, 0.0}});
    }
    {
        SCOPED_TRACE("ticks_past_2_31");
        // Nine of the longest deltas, 2^28 - 1 ticks each; then a note.
        MidiBytes events;
        for (int i = 0; i < 9; ++i)
            events.insert(events.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});
        events.insert(events.end(), {0x00, 0x90, 0x40, 0x64});
        const auto parse = parseMidiFile(single(events));
        ASSERT_TRUE(parse.performance) << parse.error;
        const double ticks = 9.0 * ((1u << 28) - 1);
        ASSERT_GT(ticks, 2147483648.0);
        expectEvents(parse.performance->events,
                     {{ticks / 96 * 0.5, Kind::NoteOn, 64, 0, 100 / 127.0}});
    }
}

TEST(MidiFileParser, DamageIsRefusedWithItsReason)
{
    struct Case
    {
        const char* name;
        MidiBytes bytes;
        const char* error;
    };
    MidiBytes cutHeader = single({});
    cutHeader.resize(10);
    MidiBytes headerPastEnd = single({});
    headerPastEnd[7] = 0x40;
    MidiBytes trackPastEnd = single({0x00, 0x90, 0x40, 0x64});
    trackPastEnd.resize(trackPastEnd.size() - 2);
    MidiBytes chunkHeaderCut = single({});
    chunkHeaderCut.insert(chunkHeaderCut.end(), {'M', 'T', 'r', 'k', 0x00});
    auto withHeader = [](uint16_t format, uint16_t tracks, uint16_t division)
    { return midiFile(format, division, std::vector<MidiBytes>(tracks, closed({}))); };

    const std::vector<Case> cases = {
        // The file and its chunks.
        {"not_midi", MidiBytes(20, 'x'), "no MIDI file header"},
        {"header_cut", cutHeader, "no MIDI file header"},
        {"header_length_past_end", headerPastEnd, "a damaged MIDI file header"},
        {"format_2", withHeader(2, 1, 96), "format 2 (independent sequences) is not supported"},
        {"format_3", withHeader(3, 1, 96), "an unknown MIDI file format 3"},
        {"smpte_division", withHeader(1, 1, 0xE728), "SMPTE frames, which is not supported"},
        {"division_0", withHeader(1, 1, 0), "a division of 0 ticks per quarter note"},
        {"no_tracks", midiFile(1, 96, {}), "no tracks"},
        {"format_0_two_tracks", withHeader(0, 2, 96), "format 0 with 2 tracks"},
        {"track_length_past_end", trackPastEnd, "a chunk runs past the end of the file"},
        {"chunk_header_cut", chunkHeaderCut, "a chunk header is cut off"},
        {"fewer_tracks", midiFile(1, 96, {closed({})}, 2), "2 tracks announced, 1 found"},
        {"more_tracks", midiFile(1, 96, {closed({}), closed({})}, 1),
         "more tracks than the header announces"},
        // Times and status.
        {"vlq_of_5_bytes", single({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 0x40, 0x64}),
         "track 1: an event's time takes more than four bytes"},
        {"vlq_cut", single({0x81, 0x80}, false), "track 1: an event's time is cut off"},
        {"running_status_first", single({0x00, 0x40, 0x64}), "track 1: data without a status byte"},
        {"running_status_after_sysex",
         single({0x00, 0x90, 0x40, 0x64, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x40, 0x00}),
         "data without a status byte"},
        {"running_status_after_meta",
         single({0x00, 0x90, 0x40, 0x64, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x40, 0x00}),
         "data without a status byte"},
        {"system_message", single({0x00, 0xF8}), "a system message that has no place"},
        {"no_end_of_track", single({0x00, 0x90, 0x40, 0x64}, false), "no end-of-track event"},
        {"event_after_last_delta", single({0x00}, false), "an event is cut off"},
        // Channel messages.
        {"channel_message_cut", single({0x00, 0x90, 0x40}, false), "a channel message is cut off"},
        {"status_inside_message", single({0x00, 0x90, 0x40, 0x90, 0x00}),
         "a channel message is cut off"},
        // System exclusive.
        {"sysex_past_track", single({0x00, 0xF0, 0x40, 0x41}, false),
         "a system-exclusive event runs past"},
        {"escaped_sysex_past_track", single({0x00, 0xF7, 0x05, 0xF3}, false),
         "a system-exclusive event runs past"},
        {"sysex_length_of_5_bytes", single({0x00, 0xF7, 0x80, 0x80, 0x80, 0x80, 0x01}),
         "a system-exclusive event's length takes more than four bytes"},
        // Meta events.
        {"meta_cut", single({0x00, 0xFF}, false), "a meta event is cut off"},
        {"meta_past_track", single({0x00, 0xFF, 0x01, 0x7F, 0x41}, false),
         "a meta event runs past"},
        {"meta_length_cut", single({0x00, 0xFF, 0x01, 0x81}, false),
         "a meta event's length is cut off"},
        {"tempo_of_2_bytes", single({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}),
         "track 1: a tempo event of 2 bytes (3 expected)"},
        {"tempo_of_0_bytes", single({0x00, 0xFF, 0x51, 0x00}), "a tempo event of 0 bytes"},
        {"tempo_of_4_bytes", single({0x00, 0xFF, 0x51, 0x04, 0x00, 0x07, 0xA1, 0x20}),
         "a tempo event of 4 bytes"},
        {"tempo_0", single({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}),
         "a tempo of 0 microseconds per quarter note"},
        {"time_signature_of_2_bytes", single({0x00, 0xFF, 0x58, 0x02, 0x04, 0x02}),
         "a time signature event of 2 bytes (4 expected)"},
        {"time_signature_0_beats", single({0x00, 0xFF, 0x58, 0x04, 0x00, 0x02, 0x18, 0x08}),
         "a time signature with 0 beats"},
        {"time_signature_2_to_the_40", single({0x00, 0xFF, 0x58, 0x04, 0x04, 0x28, 0x18, 0x08}),
         "a time signature denominator of 2^40"},
        {"end_of_track_with_data", single({0x00, 0xFF, 0x2F, 0x01, 0x00}, false),
         "an end-of-track event that carries data"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto parse = parseMidiFile(c.bytes);
        EXPECT_FALSE(parse.performance);
        EXPECT_NE(parse.error.find(c.error), std::string::npos) << parse.error;
    }
}

// Cut anywhere, a whole file is refused, never read past its bytes (the reader gets a copy
// of exactly the prefix, so a sanitizer sees any overrun).
TEST(MidiFileParser, EveryTruncationIsRefused)
{
    const MidiBytes whole = formatOneFile();
    ASSERT_TRUE(parseMidiFile(whole).performance);
    for (std::size_t n = 0; n < whole.size(); ++n)
    {
        const MidiBytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        const auto parse = parseMidiFile(prefix);
        EXPECT_FALSE(parse.performance) << "cut after " << n << " bytes";
        EXPECT_FALSE(parse.error.empty());
    }
}

// The test suite's own writer and the reader agree: format 0 with tempo changes.
TEST(MidiFileParser, ReadsWhatTheTestWriterWrites)
{
    const auto parse = parseMidiFile(Vantle::Test::MidiWriter(480)
                                         .tempo(0, 100)
                                         .tempo(480, 150)
                                         .noteOn(1200, 64)
                                         .noteOff(1680, 64)
                                         .bytes());
    ASSERT_TRUE(parse.performance) << parse.error;
    // Beat 2.5 at 100 then 150 bpm: one beat of 0.6 s, then 1.5 beats of 0.4 s.
    expectEvents(parse.performance->events,
                 {{1.2, Kind::NoteOn, 64, 0, 100 / 127.0}, {1.6, Kind::NoteOff, 64, 0, 0.0}});
}

} // namespace
