/*
 * Walks a Standard MIDI File's bytes without building anything, to find the first structural fault
 * and describe it. findMidiFileFault checks the header, then steps through the chunks. It counts
 * MTrk chunks against the announced number, hands each one to checkTrack, and skips other chunk
 * types. checkTrack reads each event's delta time and status, following running status, until the
 * end-of-track meta event. Every length is compared with the bytes left before it is used, so all
 * reads stay inside the span.
 */
#include "tools/host/midi_file_check.h"

namespace Vantle::Host
{

namespace
{

// Reads count bytes starting at at, most significant first; for example 00 00 00 06 gives 6.
// Callers check the bounds first.
uint32_t bigEndian(std::span<const uint8_t> b, std::size_t at, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | b[at + static_cast<std::size_t>(i)];
    return value;
}

// A variable-length quantity of at most four bytes inside [at, end); false when cut off.
bool readVlq(std::span<const uint8_t> b, std::size_t& at, std::size_t end, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (at >= end) return false;
        const uint8_t byte = b[at++];
        // Each byte adds seven bits and a clear top bit ends the number; for example 81 00 gives
        // 128. A number still unfinished after four bytes fails.
        value = (value << 7) | (byte & 0x7Fu);
        if (!(byte & 0x80u)) return true;
    }
    return false;
}

std::optional<std::string> checkTrack(std::span<const uint8_t> b, std::size_t at, std::size_t end,
                                      int track)
{
    const std::string where = "track " + std::to_string(track) + ": ";
    uint8_t running = 0;
    while (at < end)
    {
        uint32_t delta = 0;
        if (!readVlq(b, at, end, delta)) return where + "an event's time is cut off";
        if (at >= end) return where + "an event is cut off";
        // A byte below 0x80 is data: the last channel status is reused and the byte is not
        // consumed, so it is then read as the first data byte.
        uint8_t status = b[at];
        if (status & 0x80u)
            ++at;
        else if (running)
            status = running;
        else
            return where + "data without a status byte";

        if (status == 0xFF)
        {
            if (at >= end) return where + "a meta event is cut off";
            const uint8_t type = b[at++];
            uint32_t length = 0;
            if (!readVlq(b, at, end, length) || length > end - at)
                return where + "a meta event runs past the track's end";
            at += length;
            // Meta and system-exclusive events cancel running status, so a data byte right after
            // one has no status to follow.
            running = 0;
            if (type == 0x2F) return std::nullopt; // end of track; anything after is ignored
        }
        else if (status == 0xF0 || status == 0xF7)
        {
            uint32_t length = 0;
            if (!readVlq(b, at, end, length) || length > end - at)
                return where + "a system-exclusive event runs past the track's end";
            at += length;
            running = 0;
        }
        else if (status >= 0xF0)
        {
            return where + "a system message that has no place in a MIDI file";
        }
        else
        {
            const std::size_t dataBytes =
                (status & 0xF0u) == 0xC0 || (status & 0xF0u) == 0xD0 ? 1 : 2;
            if (dataBytes > end - at) return where + "a channel message is cut off";
            for (std::size_t i = 0; i < dataBytes; ++i)
                if (b[at + i] & 0x80u) return where + "a channel message is cut off";
            at += dataBytes;
            running = status;
        }
    }
    // Running out of bytes before the 0x2F meta event means the track was never ended.
    return where + "no end-of-track event";
}

} // namespace

std::optional<std::string> findMidiFileFault(std::span<const uint8_t> b)
{
    if (b.size() < 14 || bigEndian(b, 0, 4) != 0x4D546864) // "MThd"
        return "no MIDI file header";
    const uint32_t headerLength = bigEndian(b, 4, 4);
    // The header must hold format, track count and division (six bytes) and must fit in the file;
    // any extra header bytes are skipped.
    if (headerLength < 6 || headerLength > b.size() - 8) return "a damaged MIDI file header";
    const uint32_t format = bigEndian(b, 8, 2);
    const uint32_t tracks = bigEndian(b, 10, 2);
    if (format > 2) return "an unknown MIDI file format " + std::to_string(format);
    if (tracks == 0) return "no tracks";

    uint32_t found = 0;
    // Chunks begin right after the header's declared length, not after a fixed six bytes.
    std::size_t at = 8 + headerLength;
    while (at < b.size())
    {
        if (b.size() - at < 8) return "a chunk header is cut off";
        const uint32_t type = bigEndian(b, at, 4);
        const uint32_t length = bigEndian(b, at + 4, 4);
        at += 8;
        if (length > b.size() - at) return "a chunk runs past the end of the file";
        if (type == 0x4D54726B) // "MTrk"
        {
            // A surplus MTrk is reported as soon as it appears, before its contents are checked.
            if (found == tracks) return "more tracks than the header announces";
            if (auto fault = checkTrack(b, at, at + length, static_cast<int>(found) + 1))
                return fault;
            ++found;
        }
        at += length;
    }
    if (found != tracks)
        return std::to_string(tracks) + " tracks announced, " + std::to_string(found) + " found";
    return std::nullopt;
}

} // namespace Vantle::Host
