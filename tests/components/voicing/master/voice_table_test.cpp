/*
 * Tests VoiceTable directly: round-robin handing out of free slots, steal order by age, age stamps
 * across the counter wrap, releasing and retargeting by key, reset, and resize. Slots are filled
 * through allocate and moved between states with release, retarget, free and reset. Each slot's
 * note, age and state are then read back through operator[].
 */
#include "components/voicing/master/voice_table.h"

#include <gtest/gtest.h>

#include <cstdint>

using Tolvek::AudioCore::NoteRecord;
using namespace Tolvek::Components::Voicing::Master;

namespace
{

NoteRecord note(int16_t pitch, int16_t channel = 0, int32_t noteId = -1)
{
    return NoteRecord(pitch, channel, noteId);
}

// A table whose slots 0..count-1 play pitches 60, 61, ... allocated in slot order.
VoiceTable fullTable(int16_t count, uint32_t firstStamp = 0)
{
    // firstStamp seeds the age counter, which lets a test start the stamps just below the signed
    // wrap.
    VoiceTable table(firstStamp);
    table.resize(count);
    for (int16_t i = 0; i < count; ++i)
        table.allocate(note(static_cast<int16_t>(60 + i)));
    return table;
}

} // namespace

TEST(VoiceTable, HandsOutFreeSlotsRoundRobinFromTheOneAfterTheLastAllocated)
{
    VoiceTable table;
    table.resize(8);
    for (int16_t expected = 0; expected < 4; ++expected)
        EXPECT_EQ(table.allocate(note(60)), expected);

    // Slot 1 is free again, but the search starts after slot 3 and only wraps at the end.
    table.free(1);
    // The search runs on from slot 4 to the end of the table and only then wraps round to the
    // freed slot 1.
    for (int16_t expected : {4, 5, 6, 7, 1})
        EXPECT_EQ(table.allocate(note(70)), expected);
    EXPECT_EQ(table.lastAllocated(), 1);
}

TEST(VoiceTable, StealsTheOldestReleasedSlotBeforeAnyPlayingOne)
{
    VoiceTable table = fullTable(4);
    EXPECT_EQ(table.release(note(62)), 2);
    EXPECT_EQ(table.release(note(61)), 1);

    // Released first is oldest; then the other released slot; then the oldest playing one.
    EXPECT_EQ(table.allocate(note(80)), 2);
    EXPECT_EQ(table.allocate(note(81)), 1);
    // Once no released slot is left, the oldest playing slot is taken. Slot 0 now wins because
    // slots 2 and 1 got fresh ages when they were stolen.
    EXPECT_EQ(table.allocate(note(82)), 0);
    EXPECT_EQ(table.allocate(note(83)), 3);
    EXPECT_EQ(table.allocate(note(84)), 2);

    EXPECT_EQ(table[0].note, note(82));
    EXPECT_EQ(table[0].state, kPlaying);
}

TEST(VoiceTable, AgesKeepTheirOrderAcrossTheCounterWrap)
{
    // The first two stamps straddle the signed limit: 0x7FFFFFFF, then 0x80000000.
    VoiceTable table = fullTable(4, 0x7FFFFFFEu);
    EXPECT_EQ(table[0].age, INT32_MAX);
    EXPECT_EQ(table[1].age, INT32_MIN);

    // Slot 0 is still judged older than slot 1 even though its age, INT32_MAX, is above slot 1's
    // INT32_MIN. A plain signed less-than would pick slot 1 here.
    EXPECT_EQ(table.allocate(note(90)), 0);
    EXPECT_EQ(table.allocate(note(91)), 1);
}

TEST(VoiceTable, ReleasesTheOldestPlayingSlotOfTheKeyWhateverItsNoteId)
{
    VoiceTable table;
    table.resize(4);
    table.allocate(note(60, 0, 7));
    table.allocate(note(64));
    table.allocate(note(60, 0, 8));
    table.allocate(note(60, 1)); // same pitch, other channel: another key

    // The release matches on pitch and channel only. Note id 99 still releases slot 0, the oldest
    // playing slot for that key, while slot 3 on channel 1 is left alone.
    EXPECT_EQ(table.release(note(60, 0, 99)), 0);
    EXPECT_EQ(table[0].state, kReleased);
    EXPECT_GT(table[0].age, table[3].age) << "a release stamps a fresh age";
    EXPECT_EQ(table.release(note(60)), 2);
    EXPECT_EQ(table.release(note(60)), VoiceTable::kNone)
        << "released slots are not released again";
    EXPECT_EQ(table.release(note(50)), VoiceTable::kNone);
    EXPECT_EQ(table[1].state, kPlaying);
    EXPECT_EQ(table[3].state, kPlaying);
}

TEST(VoiceTable, RetargetMovesTheFirstPlayingSlotOfTheKeyAndKeepsItsAge)
{
    VoiceTable table = fullTable(3);
    table.release(note(60));
    const int32_t age = table[1].age;

    // Retarget skips released slots: key 60's only slot is released, so nothing is moved.
    EXPECT_EQ(table.retarget(note(60), note(70)), VoiceTable::kNone) << "slot 0 is released";
    EXPECT_EQ(table.retarget(note(61), note(72, 0, 5)), 1);
    EXPECT_EQ(table[1].note, note(72, 0, 5));
    EXPECT_EQ(table[1].age, age);
    EXPECT_EQ(table[1].state, kPlaying);
}

TEST(VoiceTable, FindsActiveSlotsAndForgetsThemOnReset)
{
    VoiceTable table = fullTable(3);
    table.release(note(61));
    table.free(2);

    EXPECT_EQ(table.findActive(note(61)), 1) << "released still counts";
    EXPECT_EQ(table.findActive(note(62)), VoiceTable::kNone) << "free does not";
    EXPECT_TRUE(table.isActive());

    // After reset no slot counts as active, yet each slot's stored note is kept.
    table.reset();
    EXPECT_FALSE(table.isActive());
    EXPECT_EQ(table[0].note, note(60)) << "notes stay";
    EXPECT_EQ(table.findActive(note(60)), VoiceTable::kNone);
}

TEST(VoiceTable, ResizeAddsFreeSlotsAndRestartsTheSearchAtZero)
{
    VoiceTable table = fullTable(2);
    table.resize(4);
    EXPECT_EQ(table.size(), 4);
    // After resize, the last-allocated index points at the final slot, so the next search wraps
    // round to slot 0. Slots 0 and 1 are still playing, which leaves slot 2 as the first free one.
    EXPECT_EQ(table.lastAllocated(), 3);
    EXPECT_EQ(table[3].note, NoteRecord::none());
    EXPECT_EQ(table[3].age, 0);
    EXPECT_EQ(table[3].state, kFree);
    EXPECT_EQ(table.allocate(note(70)), 2);

    VoiceTable empty;
    // A table with no slots has nothing to hand out, so it returns kNone.
    EXPECT_EQ(empty.allocate(note(60)), VoiceTable::kNone);
}
