// The record's bit layout is shared by the note tracker and the voice
// master's tables; both compare keys as 32-bit values, so the layout itself
// is the contract.

#include "audiocore/note_record.h"

#include <gtest/gtest.h>

#include <cstdint>

using Tolvek::AudioCore::NoteRecord;

TEST(NoteRecord, PacksPitchChannelAndNoteIdIntoOneValue)
{
    struct Case
    {
        const char* name;
        int16_t pitch, channel;
        int32_t noteId;
        uint64_t value;
    };
    constexpr Case kCases[] = {
        {"middle_c_channel_3", 60, 3, 0x12345678, 0x12345678'0003'003Cull},
        {"no_note_id", 127, 15, -1, 0xFFFFFFFF'000F'007Full},
        {"negative_pitch_and_channel", -5, -1, 7, 0x00000007'FFFF'FFFBull},
        {"zero", 0, 0, 0, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const NoteRecord record(c.pitch, c.channel, c.noteId);
        EXPECT_EQ(record.value(), c.value);
        EXPECT_EQ(record.pitch(), c.pitch);
        EXPECT_EQ(record.channel(), c.channel);
        EXPECT_EQ(record.noteId(), c.noteId);
        EXPECT_EQ(record.key(), static_cast<uint32_t>(c.value));
        EXPECT_EQ(NoteRecord::fromValue(c.value), record);
    }
    static_assert(sizeof(NoteRecord) == 8);
}

TEST(NoteRecord, KeyComparesPitchAndChannelButNotNoteId)
{
    const NoteRecord a(60, 1, 5);
    EXPECT_TRUE(a.sameKey({60, 1, 9}));
    EXPECT_TRUE(a.sameKey({60, 1, -1}));
    EXPECT_FALSE(a.sameKey({60, 2, 5}));
    EXPECT_FALSE(a.sameKey({61, 1, 5}));
    EXPECT_NE(a, NoteRecord(60, 1, 9));
}

TEST(NoteRecord, NoneIsAllBitsSet)
{
    constexpr NoteRecord empty;
    EXPECT_TRUE(empty.isNone());
    EXPECT_EQ(empty.value(), ~uint64_t{0});
    EXPECT_EQ(empty, NoteRecord::none());
    // -1 everywhere is the same value, so a table filled with -1 reads empty.
    EXPECT_TRUE(NoteRecord(-1, -1, -1).isNone());
    EXPECT_FALSE(NoteRecord(127, -1, -1).isNone());
}
