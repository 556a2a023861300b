#pragma once

// The keys held down, in the order they were pressed: the last entry is the top, the most
// recently pressed key still held. Mono glide moves its voice to the top and back to the key
// below it; poly pressure and note expression find their note by the host's note id here.
//
// Every search compares the key (pitch and channel) only, except findByNoteId. A key is held at
// most once, so with pitches 0..127 on 16 channels the stack never outgrows its 2048 places.
//
// Threads: constructed on the UI thread, which reserves the room; everything else on the audio
// thread, noexcept and allocation-free.

#include "audiocore/note_record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tolvek::Components::Voicing::Master
{

class NoteStack
{
public:
    static constexpr std::size_t kCapacity = 2048;

    NoteStack();

    // Drops any entry of the same key, then puts the note on top. Should every place be taken,
    // the bottom entry (the key held longest) makes room instead of the stack growing.
    void push(AudioCore::NoteRecord note) noexcept;

    // Drops every entry of the key, whatever its note id.
    void remove(AudioCore::NoteRecord key) noexcept;

    void clear() noexcept { notes.clear(); }

    // The top entry, or NoteRecord::none() when empty.
    AudioCore::NoteRecord top() const noexcept;
    // The entry below the top, or none with fewer than two entries.
    AudioCore::NoteRecord belowTop() const noexcept;
    bool isTop(int16_t pitch, int16_t channel) const noexcept;
    // The first entry from the bottom carrying this note id, or none.
    AudioCore::NoteRecord findByNoteId(int32_t noteId) const noexcept;

    std::size_t size() const noexcept { return notes.size(); }
    bool empty() const noexcept { return notes.empty(); }
    // Bottom first.
    AudioCore::NoteRecord operator[](std::size_t index) const noexcept { return notes[index]; }

private:
    std::vector<AudioCore::NoteRecord> notes;
};

} // namespace Tolvek::Components::Voicing::Master
