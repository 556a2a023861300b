#pragma once

// The notes sounding on one event input bus: the pitch and channel of every
// accepted note-on that no note-off has matched yet. The event filter keeps
// one per bus so that a note-off the engine never saw a note-on for (a key
// held while the plug-in was created, a refused note-on) is dropped.
// [audio] after construction; allocation-free up to kReservedNotes notes.

#include "audiocore/note_record.h"

#include <cstddef>
#include <vector>

namespace VstImpl
{

class NoteTracker
{
public:
    using NoteRecord = Tolvek::AudioCore::NoteRecord;

    static constexpr std::size_t kReservedNotes = 128;

    // May throw on allocation. [ui]
    NoteTracker();

    // False for a channel above 15 or a pitch above 127 (both read as
    // unsigned, so negatives fail too); otherwise the key is recorded, once
    // more when already present, since a key may sound twice.
    bool addNote(NoteRecord note) noexcept;
    // False for the same range test or when the key is not recorded;
    // otherwise forgets the oldest record of the key.
    bool removeNote(NoteRecord note) noexcept;

    std::size_t size() const noexcept { return notes.size(); }

private:
    static bool inRange(NoteRecord note) noexcept;

    std::vector<NoteRecord> notes;
};

} // namespace VstImpl
