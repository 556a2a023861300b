/*
 * Tracks each voice slot's note, state and age stamp, moving slots between free, playing and
 * released, with every search a linear scan in slot order. Stamps come from nextStamp, so under
 * olderThan a later allocation or release compares newer, and the steal order relies on this.
 * lastChosen persists between calls to rotate where allocation starts.
 */
#include "components/voicing/master/voice_table.h"

namespace Tolvek::Components::Voicing::Master
{

using AudioCore::NoteRecord;

int16_t VoiceTable::allocate(NoteRecord note) noexcept
{
    const int16_t count = size();
    if (count <= 0) return kNone;

    // Unsigned, so a last index of -1 starts the search at 0 as well.
    const auto last = static_cast<uint16_t>(lastChosen);
    // With lastChosen 5 and 16 slots the scan starts at 6 and wraps through 6..15, then 0..5.
    // lastChosen 15 gives start 16, which the modulo below turns into 0.
    const int16_t start = last < static_cast<uint16_t>(count) ? static_cast<int16_t>(last + 1) : 0;

    int16_t chosen = kNone;
    for (int16_t n = 0; n < count && chosen == kNone; ++n)
    {
        const auto i = static_cast<int16_t>((start + n) % count);
        if (slots[static_cast<std::size_t>(i)].state == kFree) chosen = i;
    }
    // No free slot: oldestIn takes the released slot with the earliest release stamp, and only
    // with none released a playing slot.
    if (chosen == kNone) chosen = oldestIn(kReleased);
    if (chosen == kNone) chosen = oldestIn(kPlaying);

    VoiceSlot& slot = slots[static_cast<std::size_t>(chosen)];
    slot.note = note;
    slot.state = kPlaying;
    slot.age = nextStamp();
    lastChosen = chosen;
    return chosen;
}

int16_t VoiceTable::release(NoteRecord key) noexcept
{
    int16_t chosen = kNone;
    for (int16_t i = 0; i < size(); ++i)
    {
        const VoiceSlot& slot = slots[static_cast<std::size_t>(i)];
        if (slot.state != kPlaying || !slot.note.sameKey(key)) continue;
        // The strict comparison keeps the lower index when ages tie, as oldestIn does.
        if (chosen == kNone || olderThan(slot.age, (*this)[chosen].age)) chosen = i;
    }
    if (chosen != kNone)
    {
        VoiceSlot& slot = slots[static_cast<std::size_t>(chosen)];
        slot.state = kReleased;
        // The fresh stamp records the release time, so allocate orders released slots by when they
        // were released, not when they started.
        slot.age = nextStamp();
    }
    return chosen;
}

int16_t VoiceTable::retarget(NoteRecord oldKey, NoteRecord note) noexcept
{
    for (int16_t i = 0; i < size(); ++i)
    {
        VoiceSlot& slot = slots[static_cast<std::size_t>(i)];
        if (slot.state == kPlaying && slot.note.sameKey(oldKey))
        {
            // Only the note changes, so the slot keeps its age and its place in the steal order.
            slot.note = note;
            return i;
        }
    }
    return kNone;
}

int16_t VoiceTable::findActive(NoteRecord key) const noexcept
{
    for (int16_t i = 0; i < size(); ++i)
    {
        const VoiceSlot& slot = slots[static_cast<std::size_t>(i)];
        if (slot.state != kFree && slot.note.sameKey(key)) return i;
    }
    return kNone;
}

bool VoiceTable::isActive() const noexcept
{
    for (const VoiceSlot& slot : slots)
    {
        if (slot.state != kFree) return true;
    }
    return false;
}

void VoiceTable::free(int16_t index) noexcept
{
    if (index >= 0 && index < size()) slots[static_cast<std::size_t>(index)].state = kFree;
}

void VoiceTable::reset() noexcept
{
    for (VoiceSlot& slot : slots)
        slot.state = kFree;
}

void VoiceTable::restart() noexcept
{
    reset();
    lastChosen = static_cast<int16_t>(size() - 1);
}

void VoiceTable::resize(int16_t count)
{
    slots.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    lastChosen = static_cast<int16_t>(size() - 1);
}

int16_t VoiceTable::oldestIn(int32_t state) const noexcept
{
    int16_t chosen = kNone;
    for (int16_t i = 0; i < size(); ++i)
    {
        const VoiceSlot& slot = slots[static_cast<std::size_t>(i)];
        if (slot.state != state) continue;
        if (chosen == kNone || olderThan(slot.age, (*this)[chosen].age)) chosen = i;
    }
    return chosen;
}

} // namespace Tolvek::Components::Voicing::Master
