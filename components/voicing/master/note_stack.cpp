#include "components/voicing/master/note_stack.h"

#include <algorithm>

namespace Tolvek::Components::Voicing::Master
{

using AudioCore::NoteRecord;

NoteStack::NoteStack()
{
    notes_.reserve(kCapacity);
}

void NoteStack::push(NoteRecord note) noexcept
{
    remove(note);
    if (notes_.size() >= kCapacity) notes_.erase(notes_.begin());
    notes_.push_back(note);
}

void NoteStack::remove(NoteRecord key) noexcept
{
    std::erase_if(notes_, [key](NoteRecord held) { return held.sameKey(key); });
}

NoteRecord NoteStack::top() const noexcept
{
    return notes_.empty() ? NoteRecord::none() : notes_.back();
}

NoteRecord NoteStack::belowTop() const noexcept
{
    return notes_.size() < 2 ? NoteRecord::none() : notes_[notes_.size() - 2];
}

bool NoteStack::isTop(int16_t pitch, int16_t channel) const noexcept
{
    return !notes_.empty() && notes_.back().pitch() == pitch && notes_.back().channel() == channel;
}

NoteRecord NoteStack::findByNoteId(int32_t noteId) const noexcept
{
    const auto found = std::find_if(notes_.begin(), notes_.end(),
                                    [noteId](NoteRecord held) { return held.noteId() == noteId; });
    return found == notes_.end() ? NoteRecord::none() : *found;
}

} // namespace Tolvek::Components::Voicing::Master
