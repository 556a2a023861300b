/*
 * Turns Standard MIDI File bytes into a Performance in two passes. parseMidiFile checks the header
 * and walks the chunks, handing each track chunk to readTrack through a TrackCursor bounded by
 * that chunk. readTrack validates every event and collects channel, tempo and time-signature
 * events, with absolute ticks, into one TrackReading shared by all tracks. Only after every track
 * has been read whole does perform sort those events and convert ticks to seconds against the
 * tempo map they build, so any fault returns an error and no partial performance.
 */
#include "tools/host/midi_file_parser.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Vantle::Host
{

namespace
{

constexpr uint32_t kHeaderChunk = 0x4D546864; // "MThd"
constexpr uint32_t kTrackChunk = 0x4D54726B;  // "MTrk"
// A chunk header is a four-byte type and a four-byte big-endian length; the header chunk's data
// then needs at least six bytes for format, track count and division, two bytes each.
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kHeaderBytes = 6;

constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kSysExStatus = 0xF0;
constexpr uint8_t kSysExEscapeStatus = 0xF7;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;
constexpr uint32_t kTempoBytes = 3;
constexpr uint32_t kTimeSignatureBytes = 4;
// 2^7 = 1/128 notes; beyond that no score goes, and the shift stays defined.
constexpr uint8_t kMaxDenominatorPower = 7;
constexpr int kMaxVlqBytes = 4;

// Reads count bytes as one big-endian number without a bounds check, so callers check the span
// first and pass at most four; bytes 00 00 01 E0 give 480.
uint32_t bigEndian(std::span<const uint8_t> b, std::size_t at, std::size_t count)
{
    uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = (value << 8) | b[at + i];
    return value;
}

// A read position inside one chunk: every read is checked against the chunk's end.
class TrackCursor
{
public:
    TrackCursor(std::span<const uint8_t> bytes, std::size_t at, std::size_t end)
        : bytes(bytes)
        , at(at)
        , end(end)
    {
    }

    bool atEnd() const { return at >= end; }
    std::size_t remaining() const { return end - at; }
    // peek and next read without a check, so every caller tests atEnd or remaining first; skip is
    // only given counts already checked against remaining().
    uint8_t peek() const { return bytes[at]; }
    uint8_t next() { return bytes[at++]; }
    void skip(std::size_t count) { at += count; }

    enum class Vlq
    {
        Read,
        CutOff,
        TooLong,
    };
    // Decodes a variable-length quantity: seven bits per byte, with the high bit set on every byte
    // but the last, so 81 00 gives 128. Four bytes carry at most 28 bits (0x0FFFFFFF); a fifth
    // byte is TooLong, and running out of chunk first is CutOff. Either way the cursor has moved
    // past the bytes read.
    Vlq vlq(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < kMaxVlqBytes; ++i)
        {
            if (atEnd()) return Vlq::CutOff;
            const uint8_t byte = next();
            value = (value << 7) | (byte & 0x7Fu);
            if (!(byte & 0x80u)) return Vlq::Read;
        }
        return Vlq::TooLong;
    }

private:
    std::span<const uint8_t> bytes;
    std::size_t at;
    std::size_t end;
};

// What the performance and the tempo map need of a track, by tick.
struct TimedEvent
{
    enum class Kind : uint8_t
    {
        Channel,       // data: status, data 1, data 2
        Tempo,         // data: microseconds per quarter note, big-endian
        TimeSignature, // data: numerator, power of two of the denominator
    };
    uint64_t tick = 0;
    Kind kind = Kind::Channel;
    uint8_t data[3] = {};
};

struct TrackReading
{
    std::vector<TimedEvent> events;
    uint64_t endTick = 0; // the end-of-track event's tick, the latest of all tracks
};

// Program change (Cn) and channel pressure (Dn) carry one data byte; the other channel messages,
// 8n, 9n, An, Bn and En, carry two.
std::size_t channelDataBytes(uint8_t status)
{
    const uint8_t kind = status & 0xF0u;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

std::string vlqFault(TrackCursor::Vlq result, const char* what)
{
    return result == TrackCursor::Vlq::TooLong ? std::string(what) + " takes more than four bytes"
                                               : std::string(what) + " is cut off";
}

// Empty when the track was read whole, up to and including its end-of-track event.
std::string readTrack(TrackCursor track, TrackReading& reading)
{
    uint64_t tick = 0;
    uint8_t running = 0; // the last channel status; meta and system-exclusive events clear it
    while (!track.atEnd())
    {
        uint32_t delta = 0;
        if (const auto r = track.vlq(delta); r != TrackCursor::Vlq::Read)
            return vlqFault(r, "an event's time");
        tick += delta;
        // A delta must be followed by at least one byte: a status byte, or the first data byte
        // under running status.
        if (track.atEnd()) return "an event is cut off";

        // A byte with the high bit set is a new status and is consumed; otherwise it is the first
        // data byte under running status and stays unread for the data reads below.
        uint8_t status = track.peek();
        if (status & 0x80u)
            track.skip(1);
        else if (running)
            status = running;
        else
            return "data without a status byte";

        if (status == kMetaStatus)
        {
            running = 0;
            if (track.atEnd()) return "a meta event is cut off";
            const uint8_t type = track.next();
            uint32_t length = 0;
            if (const auto r = track.vlq(length); r != TrackCursor::Vlq::Read)
                return vlqFault(r, "a meta event's length");
            // Checked before any data byte is read, so the tempo and time-signature reads and the
            // skip below stay inside the chunk.
            if (length > track.remaining()) return "a meta event runs past the track's end";
            TimedEvent e;
            e.tick = tick;
            if (type == kMetaEndOfTrack)
            {
                if (length != 0) return "an end-of-track event that carries data";
                reading.endTick = std::max(reading.endTick, tick);
                return {}; // anything after it is not part of the track
            }
            if (type == kMetaTempo)
            {
                if (length != kTempoBytes)
                    return "a tempo event of " + std::to_string(length) + " bytes (3 expected)";
                e.kind = TimedEvent::Kind::Tempo;
                // The three bytes are kept as they are and combined in perform, so 07 A1 20 means
                // 500000 microseconds per quarter note, which is 120 bpm.
                for (uint8_t& d : e.data)
                    d = track.next();
                if (e.data[0] == 0 && e.data[1] == 0 && e.data[2] == 0)
                    return "a tempo of 0 microseconds per quarter note";
                reading.events.push_back(e);
                continue;
            }
            if (type == kMetaTimeSignature)
            {
                if (length != kTimeSignatureBytes)
                    return "a time signature event of " + std::to_string(length) +
                           " bytes (4 expected)";
                e.kind = TimedEvent::Kind::TimeSignature;
                e.data[0] = track.next();
                e.data[1] = track.next();
                track.skip(2); // MIDI clocks per metronome click, 32nd notes per quarter
                if (e.data[0] == 0) return "a time signature with 0 beats to the bar";
                // The power is stored, not the denominator: 6/8 is kept as 6 and 3, and powers
                // above 7 are refused before perform shifts by them.
                if (e.data[1] > kMaxDenominatorPower)
                    return "a time signature denominator of 2^" + std::to_string(e.data[1]);
                reading.events.push_back(e);
                continue;
            }
            track.skip(length);
        }
        else if (status == kSysExStatus || status == kSysExEscapeStatus)
        {
            running = 0;
            // F0 and F7 events both carry a length and that many bytes, which are passed over
            // unread.
            uint32_t length = 0;
            if (const auto r = track.vlq(length); r != TrackCursor::Vlq::Read)
                return vlqFault(r, "a system-exclusive event's length");
            if (length > track.remaining())
                return "a system-exclusive event runs past the track's end";
            track.skip(length);
        }
        else if (status >= 0xF0)
        {
            // Statuses F1 to F6 and F8 to FE reach here and end the reading with a fault.
            return "a system message that has no place in a MIDI file";
        }
        else
        {
            running = status;
            const std::size_t count = channelDataBytes(status);
            // remaining() covers every data byte, so the peek and next calls in the loop stay in
            // range; under running status the first data byte is still unread at this point.
            if (count > track.remaining()) return "a channel message is cut off";
            TimedEvent e;
            e.tick = tick;
            e.data[0] = status;
            for (std::size_t i = 0; i < count; ++i)
            {
                // A status byte where data should be means the message is short, as in 90 3C
                // followed by 80.
                if (track.peek() & 0x80u) return "a channel message is cut off";
                e.data[1 + i] = track.next();
            }
            reading.events.push_back(e);
        }
    }
    return "no end-of-track event";
}

void addChannelEvent(Performance& performance, const TimedEvent& e, double seconds)
{
    const int status = e.data[0] & 0xF0;
    const int data1 = e.data[1];
    const int data2 = e.data[2];
    PerformanceEvent out;
    out.seconds = seconds;
    out.channel = static_cast<int16_t>(e.data[0] & 0x0F);
    switch (status)
    {
    case 0x80:
    case 0x90:
        // A note-on of velocity 0 counts as a note-off, so 90 3C 00 ends the note that 90 3C 64
        // started; a real note-off keeps its release velocity.
        out.kind = status == 0x90 && data2 > 0 ? PerformanceEvent::Kind::NoteOn
                                               : PerformanceEvent::Kind::NoteOff;
        out.pitch = static_cast<int16_t>(data1);
        out.velocity = static_cast<float>(data2) / 127.f;
        break;
    case 0xA0:
        out.kind = PerformanceEvent::Kind::PolyPressure;
        out.pitch = static_cast<int16_t>(data1);
        out.value = data2 / 127.0;
        break;
    case 0xB0:
        out.kind = PerformanceEvent::Kind::Controller;
        out.controller = data1;
        out.value = data2 / 127.0;
        break;
    case 0xD0:
        out.kind = PerformanceEvent::Kind::Controller;
        out.controller = Steinberg::Vst::kAfterTouch;
        out.value = data1 / 127.0;
        break;
    case 0xE0:
        out.kind = PerformanceEvent::Kind::Controller;
        out.controller = Steinberg::Vst::kPitchBend;
        // Pitch bend is 14 bits with the low seven in data1: 00 40 gives 64 << 7 = 8192, and 8192
        // / 16383 is about 0.5.
        out.value = ((data2 << 7) | data1) / 16383.0;
        break;
    default: // program changes: nothing here listens to them
        return;
    }
    performance.events.push_back(std::move(out));
}

// The tracks' events in time order (a stable sort keeps track order, then file order, at
// equal ticks) played against the tempo map they carry.
Performance perform(std::vector<TimedEvent>& events, uint64_t endTick, uint32_t ticksPerQuarter)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });

    Performance performance;
    // The map starts with one entry at tick 0, 120 bpm in 4/4; as mapTick starts at 0, tempo or
    // signature events at tick 0 overwrite that entry rather than add one.
    performance.tempo = steadyTempo(120.0);
    uint64_t segmentTick = 0; // where the tempo in force took over
    double segmentSeconds = 0.0;
    // At 120 bpm a quarter note lasts half a second, so with 480 ticks per quarter each tick lasts
    // 0.5 / 480, about 1.04 ms.
    double secondsPerTick = 60.0 / (120.0 * ticksPerQuarter);
    uint64_t mapTick = 0; // the tick of the map's last entry
    // Only valid for ticks at or after segmentTick; events are visited in tick order, so tick -
    // segmentTick never wraps.
    auto secondsAt = [&](uint64_t tick)
    { return segmentSeconds + static_cast<double>(tick - segmentTick) * secondsPerTick; };
    // The map's entry for tick: the last one when it is there already, else a new one that
    // carries the tempo and signature on.
    auto entryAt = [&](uint64_t tick) -> TempoChange&
    {
        if (tick != mapTick)
        {
            TempoChange next = performance.tempo.back();
            next.seconds = secondsAt(tick);
            next.quarterNotes = static_cast<double>(tick) / ticksPerQuarter;
            performance.tempo.push_back(next);
            mapTick = tick;
        }
        return performance.tempo.back();
    };

    for (const TimedEvent& e : events)
    {
        switch (e.kind)
        {
        case TimedEvent::Kind::Channel:
            addChannelEvent(performance, e, secondsAt(e.tick));
            break;
        case TimedEvent::Kind::Tempo:
        {
            const uint32_t microseconds =
                (uint32_t{e.data[0]} << 16) | (uint32_t{e.data[1]} << 8) | uint32_t{e.data[2]};
            // The segment restarts at this event's time, computed with the old rate before
            // secondsPerTick changes; readTrack has refused a zero tempo, which would divide by
            // zero in the bpm below.
            segmentSeconds = secondsAt(e.tick);
            segmentTick = e.tick;
            secondsPerTick = microseconds * 1.0e-6 / ticksPerQuarter;
            entryAt(e.tick).bpm = 60.0e6 / microseconds;
            break;
        }
        case TimedEvent::Kind::TimeSignature:
        {
            TempoChange& entry = entryAt(e.tick);
            const int32_t denominator = int32_t{1} << e.data[1];
            // Bars count from signatureStartQuarterNotes, so only a signature that differs
            // restarts the count; a repeated 4/4 at a later tick keeps the earlier bar lines.
            if (entry.numerator != e.data[0] || entry.denominator != denominator)
            {
                entry.numerator = e.data[0];
                entry.denominator = denominator;
                entry.signatureStartQuarterNotes = entry.quarterNotes;
            }
            break;
        }
        }
    }
    performance.finish();
    // endTick is the latest end-of-track tick, never earlier than any event's tick, and may extend
    // the performance past its last event.
    performance.endSeconds = std::max(performance.endSeconds, secondsAt(endTick));
    return performance;
}

} // namespace

MidiFileParse parseMidiFile(std::span<const uint8_t> b)
{
    MidiFileParse result;
    auto fail = [&](std::string why)
    {
        result.error = std::move(why);
        return std::move(result);
    };

    // At least 14 bytes are needed for the header chunk's type, length, format, track count and
    // division read below.
    if (b.size() < kChunkHeaderBytes + kHeaderBytes || bigEndian(b, 0, 4) != kHeaderChunk)
        return fail("no MIDI file header");
    const uint32_t headerLength = bigEndian(b, 4, 4);
    // A header longer than six bytes is allowed; its extra bytes are skipped because the chunk
    // walk starts at 8 + headerLength, and bounding the length by the file keeps that start inside
    // the file.
    if (headerLength < kHeaderBytes || headerLength > b.size() - kChunkHeaderBytes)
        return fail("a damaged MIDI file header");
    const uint32_t format = bigEndian(b, 8, 2);
    const uint32_t tracks = bigEndian(b, 10, 2);
    const uint32_t division = bigEndian(b, 12, 2);
    if (format == 2) return fail("format 2 (independent sequences) is not supported");
    if (format > 2) return fail("an unknown MIDI file format " + std::to_string(format));
    if (tracks == 0) return fail("no tracks");
    if (format == 0 && tracks != 1)
        return fail("format 0 with " + std::to_string(tracks) + " tracks");
    // A set top bit means SMPTE timing; otherwise the value is ticks per quarter note, and 0 would
    // divide by zero in perform.
    if (division & 0x8000u) return fail("time counted in SMPTE frames, which is not supported");
    if (division == 0) return fail("a division of 0 ticks per quarter note");

    TrackReading reading;
    uint32_t found = 0;
    std::size_t at = kChunkHeaderBytes + headerLength;
    while (at < b.size())
    {
        if (b.size() - at < kChunkHeaderBytes) return fail("a chunk header is cut off");
        const uint32_t type = bigEndian(b, at, 4);
        const uint32_t length = bigEndian(b, at + 4, 4);
        at += kChunkHeaderBytes;
        if (length > b.size() - at) return fail("a chunk runs past the end of the file");
        if (type == kTrackChunk)
        {
            // Checked before counting, so a track beyond the announced count is refused before it
            // is read.
            if (found == tracks) return fail("more tracks than the header announces");
            ++found;
            if (auto fault = readTrack(TrackCursor(b, at, at + length), reading); !fault.empty())
                return fail("track " + std::to_string(found) + ": " + fault);
        }
        at += length; // chunks of other types are for other readers
    }
    if (found != tracks)
        return fail(std::to_string(tracks) + " tracks announced, " + std::to_string(found) +
                    " found");

    result.performance = perform(reading.events, reading.endTick, division);
    return result;
}

} // namespace Vantle::Host
