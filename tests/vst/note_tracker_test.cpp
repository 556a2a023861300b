// The per-bus record of sounding notes that decides which note-offs reach
// the engine.

#include "vst/note_tracker.h"

#include <gtest/gtest.h>

using VstImpl::NoteTracker;
using Note = Tolvek::AudioCore::NoteRecord;

// Each case adds and then removes in a fresh tracker: a valid key is recorded and matched, an
// invalid one is refused at both steps, and the tracker ends empty either way.
TEST(NoteTracker, RefusesChannelsAbove15AndPitchesAbove127)
{
    struct Case
    {
        const char* name;
        int16_t pitch, channel;
        bool accepted;
    };
    constexpr Case kCases[] = {
        {"lowest", 0, 0, true},          {"highest", 127, 15, true},
        {"pitch_128", 128, 0, false},    {"channel_16", 60, 16, false},
        {"pitch_minus_1", -1, 0, false}, {"channel_minus_1", 60, -1, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        NoteTracker tracker;
        // The third field is the note id, unused as a key.
        EXPECT_EQ(tracker.addNote({c.pitch, c.channel, -1}), c.accepted);
        EXPECT_EQ(tracker.removeNote({c.pitch, c.channel, -1}), c.accepted);
        EXPECT_EQ(tracker.size(), 0u);
    }
}

// Two note-ons of the same key stack: each note-off removes one of them, and a third finds none.
TEST(NoteTracker, EachNoteOffMatchesOneRecordedNoteOnOfTheSameKey)
{
    NoteTracker tracker;
    EXPECT_TRUE(tracker.addNote({60, 0, -1}));
    EXPECT_TRUE(tracker.addNote({60, 0, -1}));
    EXPECT_TRUE(tracker.addNote({62, 0, -1}));

    // The key is pitch and channel together, so channel 1 does not match notes on channel 0.
    EXPECT_FALSE(tracker.removeNote({60, 1, -1})) << "other channel";
    EXPECT_TRUE(tracker.removeNote({60, 0, 77})) << "note id plays no part";
    EXPECT_TRUE(tracker.removeNote({60, 0, -1}));
    EXPECT_FALSE(tracker.removeNote({60, 0, -1})) << "third note-off";
    // Only the note at pitch 62 remains.
    EXPECT_EQ(tracker.size(), 1u);
    EXPECT_TRUE(tracker.removeNote({62, 0, -1}));
    EXPECT_EQ(tracker.size(), 0u);
}
