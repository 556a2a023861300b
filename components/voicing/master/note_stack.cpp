/*
 * Keeps the held keys in a vector in press order, with the top at the back. push goes through
 * remove first, so a key pressed again moves to the top instead of appearing twice. The
 * constructor's reserve lets push and remove run without allocating, because size never exceeds
 * kCapacity.
 */
#include "components/voicing/master/note_stack.h"

#include <algorithm>

namespace Tolvek::Components::Voicing::Master
{

using AudioCore::NoteRecord;

NoteStack::NoteStack()
{
    notes.reserve(kCapacity);
}

void NoteStack::push(NoteRecord note) noexcept
{
    remove(note);
    // Erasing the front shifts every entry down one place and drops the key held longest.
    if (notes.size() >= kCapacity) notes.erase(notes.begin());
    notes.push_back(note);
}

void NoteStack::remove(NoteRecord key) noexcept
{
    std::erase_if(notes, [key](NoteRecord held) { return held.sameKey(key); });
}

NoteRecord NoteStack::top() const noexcept
{
    return notes.empty() ? NoteRecord::none() : notes.back();
}

NoteRecord NoteStack::belowTop() const noexcept
{
    return notes.size() < 2 ? NoteRecord::none() : notes[notes.size() - 2];
}

bool NoteStack::isTop(int16_t pitch, int16_t channel) const noexcept
{
    return !notes.empty() && notes.back().pitch() == pitch && notes.back().channel() == channel;
}

NoteRecord NoteStack::findByNoteId(int32_t noteId) const noexcept
{
    const auto found = std::find_if(notes.begin(), notes.end(),
                                    [noteId](NoteRecord held) { return held.noteId() == noteId; });
    return found == notes.end() ? NoteRecord::none() : *found;
}

} // namespace Tolvek::Components::Voicing::Master
