#pragma once

// Which note each voice of the voice master plays, and in which state. Voices are handed out
// round robin from the slot after the one allocated last, so a new note rarely lands on a voice
// whose release is still ringing; when every voice is busy, the oldest released voice is stolen,
// then the oldest playing one.
//
// Ages are stamps of a counter owned by the table: only stamps of one table are ever compared,
// so a counter per table gives the same order as one per process while sharing nothing between
// plug-in instances running on different audio threads. Stamps are compared as serial numbers,
// so the order survives the counter's wrap after 2^32 stamps.
//
// Threads: resize on the UI thread; everything else on the audio thread, O(n) scans in slot
// order, noexcept and allocation-free.

#include "audiocore/note_record.h"

#include <cstdint>
#include <vector>

namespace Tolvek::Components::Voicing::Master
{

enum VoiceState : int32_t
{
    kFree = 0,
    kPlaying = 1,
    kReleased = 2,
};

struct VoiceSlot
{
    AudioCore::NoteRecord note;
    int32_t age = 0;
    int32_t state = kFree;
};

static_assert(sizeof(VoiceSlot) == 16);

class VoiceTable
{
public:
    static constexpr int16_t kNone = -1;

    // firstStamp: the counter's value before the first stamp (each stamp is the counter after
    // one more step).
    explicit VoiceTable(uint32_t firstStamp = 0) noexcept
        : counter(firstStamp)
    {
    }

    // Gives the note a voice: the first free slot from the one after the last allocated, else
    // the oldest released slot, else the oldest playing one (lowest index on equal ages). A
    // stolen voice is simply overwritten. kNone only for a table without slots. [audio]
    int16_t allocate(AudioCore::NoteRecord note) noexcept;

    // The oldest playing slot with the note's key becomes released with a fresh age. [audio]
    int16_t release(AudioCore::NoteRecord key) noexcept;

    // The first playing slot with oldKey's key takes the new note; age and state stay. [audio]
    int16_t retarget(AudioCore::NoteRecord oldKey, AudioCore::NoteRecord note) noexcept;

    // The first playing or released slot with the key. [audio]
    int16_t findActive(AudioCore::NoteRecord key) const noexcept;

    // Some slot is playing or released. [audio]
    bool isActive() const noexcept;

    // A released voice that went silent. [audio]
    void free(int16_t index) noexcept;

    // Every slot free; notes and ages stay. [audio]
    void reset() noexcept;

    // Every slot free and the next allocation at slot 0, as after resize. [audio]
    void restart() noexcept;

    // Shrinks, or grows with free slots; the next allocation starts at slot 0. [ui]
    void resize(int16_t count);

    int16_t size() const noexcept { return static_cast<int16_t>(slots.size()); }
    const VoiceSlot& operator[](int16_t index) const noexcept
    {
        return slots[static_cast<std::size_t>(index)];
    }
    int16_t lastAllocated() const noexcept { return lastChosen; }

private:
    int32_t nextStamp() noexcept { return static_cast<int32_t>(++counter); }

    // a was stamped before b, as long as the two lie within 2^31 stamps of each other.
    static bool olderThan(int32_t a, int32_t b) noexcept
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) < 0;
    }

    int16_t oldestIn(int32_t state) const noexcept;

    std::vector<VoiceSlot> slots;
    int16_t lastChosen = 0;
    uint32_t counter;
};

} // namespace Tolvek::Components::Voicing::Master
