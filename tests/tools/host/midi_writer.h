#pragma once

// Small Standard MIDI Files for the host's tests, written byte by byte: the chunk and number
// encodings, and a writer that places channel messages and tempo changes by tick on the one
// track of a format 0 file.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Vantle::Test
{

using MidiBytes = std::vector<uint8_t>;

inline void appendBigEndian(MidiBytes& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The variable-length quantity: seven bits a byte, most significant first.
inline void appendVlq(MidiBytes& out, uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do
    {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (count > 1)
        out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
}

// A chunk: four type characters, the body's length, the body.
inline MidiBytes midiChunk(const std::string& type, const MidiBytes& body)
{
    MidiBytes out(type.begin(), type.end());
    appendBigEndian(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A header chunk and the given track bodies, each in its own track chunk; the header's track
// count is the number of bodies unless announced says otherwise.
inline MidiBytes midiFile(uint16_t format, uint16_t division, const std::vector<MidiBytes>& tracks,
                          int announced = -1)
{
    MidiBytes header;
    appendBigEndian(header, format, 2);
    appendBigEndian(
        header,
        announced < 0 ? static_cast<uint32_t>(tracks.size()) : static_cast<uint32_t>(announced), 2);
    appendBigEndian(header, division, 2);
    MidiBytes out = midiChunk("MThd", header);
    for (const MidiBytes& track : tracks)
    {
        const MidiBytes chunk = midiChunk("MTrk", track);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

inline bool saveBytes(const std::string& path, const MidiBytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

class MidiWriter
{
public:
    explicit MidiWriter(int ppqn = 480)
        : ppqn(ppqn)
    {
    }

    MidiWriter& tempo(int tick, double bpm)
    {
        const auto us = static_cast<uint32_t>(60.0e6 / bpm + 0.5);
        return message(tick, {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16),
                              static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)});
    }
    MidiWriter& noteOn(int tick, int key, int velocity = 100, int channel = 0)
    {
        return message(tick, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key),
                              static_cast<uint8_t>(velocity)});
    }
    MidiWriter& noteOff(int tick, int key, int channel = 0)
    {
        return message(tick, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 0});
    }
    MidiWriter& controlChange(int tick, int controller, int value, int channel = 0)
    {
        return message(tick, {static_cast<uint8_t>(0xB0 | channel),
                              static_cast<uint8_t>(controller), static_cast<uint8_t>(value)});
    }
    MidiWriter& channelPressure(int tick, int value, int channel = 0)
    {
        return message(tick, {static_cast<uint8_t>(0xD0 | channel), static_cast<uint8_t>(value)});
    }
    // value 0..16383, 8192 the centre
    MidiWriter& pitchBend(int tick, int value, int channel = 0)
    {
        return message(tick,
                       {static_cast<uint8_t>(0xE0 | channel), static_cast<uint8_t>(value & 0x7F),
                        static_cast<uint8_t>((value >> 7) & 0x7F)});
    }

    // A format 0 file: the messages in tick order (in the order given at equal ticks), each
    // with its full status byte, and the end of the track at the last one.
    MidiBytes bytes() const
    {
        std::vector<Entry> sorted = entries;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Entry& a, const Entry& b) { return a.tick < b.tick; });
        MidiBytes track;
        int at = 0;
        for (const Entry& e : sorted)
        {
            appendVlq(track, static_cast<uint32_t>(e.tick - at));
            track.insert(track.end(), e.bytes.begin(), e.bytes.end());
            at = e.tick;
        }
        track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
        return midiFile(0, static_cast<uint16_t>(ppqn), {track});
    }

    // True when the file was written.
    bool save(const std::string& path) const { return saveBytes(path, bytes()); }

private:
    struct Entry
    {
        int tick;
        MidiBytes bytes;
    };

    MidiWriter& message(int tick, MidiBytes bytes)
    {
        entries.push_back({tick, std::move(bytes)});
        return *this;
    }

    int ppqn;
    std::vector<Entry> entries;
};

} // namespace Vantle::Test
