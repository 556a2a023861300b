/*
 * Tests NoteStack, the list of held keys in press order that the glide voice follows. Pushing a
 * key that is already held moves it to the top with its new note id instead of adding it twice.
 * Removal matches pitch and channel only, and lookup by note id returns the earliest match. When
 * the stack is full, a new key drops the bottom entry, and this happens without allocating.
 */
#include "components/voicing/master/note_stack.h"

#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <cstdint>

using Tolvek::AudioCore::NoteRecord;
using Tolvek::Components::Voicing::Master::NoteStack;

TEST(NoteStack, PushMovesAKeyToTheTopWithItsNewNoteId)
{
    NoteStack stack;
    EXPECT_EQ(stack.top(), NoteRecord::none());
    EXPECT_EQ(stack.belowTop(), NoteRecord::none());

    stack.push({60, 0, 1});
    EXPECT_EQ(stack.belowTop(), NoteRecord::none());
    stack.push({64, 0, 2});
    // 60 on channel 0 is already held, so it moves above 64 with note id 3 and the size stays 2.
    stack.push({60, 0, 3});

    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.top(), NoteRecord(60, 0, 3));
    EXPECT_EQ(stack.belowTop(), NoteRecord(64, 0, 2));
    EXPECT_TRUE(stack.isTop(60, 0));
    EXPECT_FALSE(stack.isTop(60, 1));
    EXPECT_FALSE(stack.isTop(64, 0));
}

TEST(NoteStack, RemoveMatchesTheKeyOnly)
{
    NoteStack stack;
    stack.push({60, 0, 1});
    stack.push({60, 1, 2});
    stack.push({62, 0, 3});

    // The note id 99 matches nothing, but pitch 60 on channel 0 does, so that entry goes and 60 on
    // channel 1 becomes the bottom.
    stack.remove({60, 0, 99});
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], NoteRecord(60, 1, 2));
    stack.remove({50, 0, 1});
    EXPECT_EQ(stack.size(), 2u);
    stack.clear();
    EXPECT_FALSE(stack.isTop(62, 0));
}

TEST(NoteStack, FindsTheEarliestHeldNoteWithANoteId)
{
    NoteStack stack;
    EXPECT_EQ(stack.findByNoteId(-1), NoteRecord::none());
    stack.push({60, 0, -1});
    stack.push({62, 0, 5});
    stack.push({64, 0, -1});
    stack.push({66, 0, 5});

    EXPECT_EQ(stack.findByNoteId(5), NoteRecord(62, 0, 5));
    // -1 is matched like any other id, so the earlier of the two keys that carry it is returned.
    EXPECT_EQ(stack.findByNoteId(-1), NoteRecord(60, 0, -1));
    EXPECT_EQ(stack.findByNoteId(6), NoteRecord::none());
}

TEST(NoteStack, AFullStackDropsItsBottomInsteadOfGrowing)
{
    NoteStack stack;
    // 16 channels times 128 pitches makes 2048 distinct keys, and the bottom check below only
    // holds if these pushes filled the stack exactly.
    for (int16_t channel = 0; channel < 16; ++channel)
    {
        for (int16_t pitch = 0; pitch < 128; ++pitch)
            stack.push({pitch, channel, pitch});
    }
    ASSERT_EQ(stack.size(), NoteStack::kCapacity);

    Vantle::Test::AllocationCounter allocations;
    // Channel 16 is a key not yet held, so it needs room: the bottom entry, pitch 0 on channel 0,
    // is dropped.
    stack.push({0, 16, 7});
    stack.push({0, 1, 8}); // a held key moves up; nothing is dropped
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(stack.size(), NoteStack::kCapacity);
    EXPECT_EQ(stack.top(), NoteRecord(0, 1, 8));
    EXPECT_EQ(stack.belowTop(), NoteRecord(0, 16, 7));
    EXPECT_EQ(stack[0], NoteRecord(1, 0, 1)) << "the key held longest made room";
}
