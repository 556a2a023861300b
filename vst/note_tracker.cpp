#include "vst/note_tracker.h"

#include <algorithm>
#include <cstdint>

namespace VstImpl
{

NoteTracker::NoteTracker()
{
    notes.reserve(kReservedNotes);
}

bool NoteTracker::inRange(NoteRecord note) noexcept
{
    return static_cast<uint16_t>(note.channel()) <= 15 &&
           static_cast<uint16_t>(note.pitch()) <= 127;
}

bool NoteTracker::addNote(NoteRecord note) noexcept
{
    if (!inRange(note)) return false;
    try
    {
        notes.push_back(note);
    }
    catch (...)
    {
        // Out of memory past the reserved room: refusing the note-on keeps
        // the engine and the record in step.
        return false;
    }
    return true;
}

bool NoteTracker::removeNote(NoteRecord note) noexcept
{
    if (!inRange(note)) return false;
    const auto found = std::find_if(notes.begin(), notes.end(),
                                    [note](NoteRecord held) { return held.sameKey(note); });
    if (found == notes.end()) return false;
    notes.erase(found);
    return true;
}

} // namespace VstImpl
