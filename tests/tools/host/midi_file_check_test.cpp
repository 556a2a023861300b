// The check that keeps damaged MIDI files away from libsmf, which stops the process on some
// of them: whole files pass, and each kind of damage is named.

#include "tools/host/midi_file_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Vantle::Host::findMidiFileFault;

namespace
{

using Bytes = std::vector<uint8_t>;

// Most significant byte first, the byte order of chunk lengths: 6 gives 00 00 00 06.
Bytes be32(uint32_t v)
{
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// A format 1 header at 480 ticks per quarter note (0x01E0). The announced track count is passed
// apart from the tracks, so a case can make the two disagree. Each track then follows as an MTrk
// chunk with its true length.
Bytes file(const std::vector<Bytes>& tracks, uint16_t announced)
{
    Bytes b{'M',  'T', 'h', 'd', 0, 0, 0, 6, 0, 1, uint8_t(announced >> 8), uint8_t(announced),
            0x01, 0xE0};
    for (const Bytes& t : tracks)
    {
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        const Bytes length = be32(static_cast<uint32_t>(t.size()));
        b.insert(b.end(), length.begin(), length.end());
        b.insert(b.end(), t.begin(), t.end());
    }
    return b;
}

// Delta time 0 and the end-of-track meta event.
const Bytes kEnd{0x00, 0xFF, 0x2F, 0x00};

// With closed false the end-of-track event is left off, for cases that need it missing or that
// must stop in the middle of an event.
Bytes track(Bytes events, bool closed = true)
{
    if (closed) events.insert(events.end(), kEnd.begin(), kEnd.end());
    return events;
}

TEST(MidiFileCheck, WholeFilesPass)
{
    // Tempo, a note on with its off through running status (velocity 0), a bend, a program
    // change, a sysex; then a second track.
    const Bytes first =
        track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x40, 0x64, 0x83, 0x60, 0x40,
               0x00, 0x00, 0xE0, 0x00, 0x40, 0x00, 0xC0, 0x05, 0x00, 0xF0, 0x03, 0x7E, 0x01, 0xF7});
    const Bytes second = track({0x00, 0xB0, 0x40, 0x7F});
    // nullopt means no fault was found in either track.
    EXPECT_EQ(findMidiFileFault(file({first, second}, 2)), std::nullopt);
}

TEST(MidiFileCheck, DamageIsNamed)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* fault;
    };
    Bytes cutHeader = file({track({})}, 1);
    // Keeps ten of the fourteen header bytes.
    cutHeader.resize(10);
    Bytes chunkPastEnd = file({track({0x00, 0x90, 0x40, 0x64})}, 1);
    // The track declares 8 bytes (four of events and four of kEnd), but only 6 of them remain.
    chunkPastEnd.resize(chunkPastEnd.size() - 2);
    // In data_byte_expected a status byte stands where the note-on's velocity belongs.
    // running_status_after_sysex expects the sysex to clear running status, so the later 0x40 has
    // no status byte.
    const Case cases[] = {
        {"not_midi", Bytes(20, 'x'), "no MIDI file header"},
        {"cut_header", cutHeader, "no MIDI file header"},
        {"chunk_past_end", chunkPastEnd, "a chunk runs past the end of the file"},
        {"fewer_tracks", file({track({})}, 2), "2 tracks announced, 1 found"},
        {"more_tracks", file({track({}), track({})}, 1), "more tracks than the header announces"},
        {"no_end_of_track", file({track({0x00, 0x90, 0x40, 0x64}, false)}, 1),
         "no end-of-track event"},
        {"channel_message_cut", file({track({0x00, 0x90, 0x40}, false)}, 1),
         "a channel message is cut off"},
        {"data_byte_expected", file({track({0x00, 0x90, 0x40, 0x90, 0x00})}, 1),
         "a channel message is cut off"},
        {"no_status", file({track({0x00, 0x40, 0x64})}, 1), "data without a status byte"},
        {"running_status_after_sysex",
         file({track({0x00, 0x90, 0x40, 0x64, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x40, 0x00})}, 1),
         "data without a status byte"},
        {"meta_past_track", file({track({0x00, 0xFF, 0x01, 0x7F, 0x41}, false)}, 1),
         "a meta event runs past"},
        {"sysex_past_track", file({track({0x00, 0xF0, 0x40, 0x41}, false)}, 1),
         "a system-exclusive event runs past"},
        {"system_message", file({track({0x00, 0xF8})}, 1), "a system message that has no place"},
        {"endless_time", file({track({0x80, 0x80, 0x80, 0x80, 0x00}, false)}, 1),
         "an event's time is cut off"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto fault = findMidiFileFault(c.bytes);
        ASSERT_TRUE(fault.has_value());
        // A case passes when its phrase appears anywhere in the message, so the fault text may be
        // longer than the phrase.
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
}

} // namespace
