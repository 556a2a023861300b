#pragma once

// One note as a single 64-bit value: pitch in the low 16 bits, channel in the
// next 16, note id in the high 32. The low 32 bits (pitch and channel) are the
// note's key, which every note search compares; the note id rides along.
// All bits set means "no note". A plain value type, safe on the audio thread.

#include <cstdint>

namespace Tolvek::AudioCore
{

class NoteRecord
{
public:
    // The "no note" record, so an empty slot needs no extra flag.
    constexpr NoteRecord() noexcept = default;

    constexpr NoteRecord(int16_t pitch, int16_t channel, int32_t noteId) noexcept
        : bits(static_cast<uint64_t>(static_cast<uint16_t>(pitch)) |
               (static_cast<uint64_t>(static_cast<uint16_t>(channel)) << 16) |
               (static_cast<uint64_t>(static_cast<uint32_t>(noteId)) << 32))
    {
    }

    static constexpr NoteRecord none() noexcept { return NoteRecord(); }
    static constexpr NoteRecord fromValue(uint64_t value) noexcept
    {
        NoteRecord record;
        record.bits = value;
        return record;
    }

    constexpr uint64_t value() const noexcept { return bits; }
    constexpr int16_t pitch() const noexcept { return static_cast<int16_t>(bits & 0xFFFFu); }
    constexpr int16_t channel() const noexcept
    {
        return static_cast<int16_t>((bits >> 16) & 0xFFFFu);
    }
    constexpr int32_t noteId() const noexcept { return static_cast<int32_t>(bits >> 32); }

    // Pitch and channel only: the identity of a key, whatever its note id.
    constexpr uint32_t key() const noexcept { return static_cast<uint32_t>(bits); }
    constexpr bool sameKey(NoteRecord other) const noexcept { return key() == other.key(); }
    constexpr bool isNone() const noexcept { return bits == kNoneBits; }

    friend constexpr bool operator==(const NoteRecord&, const NoteRecord&) noexcept = default;

private:
    static constexpr uint64_t kNoneBits = ~uint64_t{0};

    uint64_t bits = kNoneBits;
};

static_assert(sizeof(NoteRecord) == 8);

} // namespace Tolvek::AudioCore
