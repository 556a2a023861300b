#pragma once

// Small Standard MIDI Files for the host's tests, written with libsmf: channel messages and
// tempo changes placed by tick on one track.

#include <smf.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantle::Test
{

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
        entries.push_back({tick,
                           {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16),
                            static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)}});
        return *this;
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

    // True when the file was written.
    bool save(const std::string& path) const
    {
        smf_t* smf = smf_new();
        if (!smf) return false;
        smf_track_t* track = smf_track_new();
        bool ok = track && smf_set_ppqn(smf, ppqn) == 0;
        if (ok)
        {
            smf_add_track(smf, track);
            for (const Entry& e : entries)
            {
                std::vector<uint8_t> bytes = e.bytes;
                smf_event_t* event =
                    smf_event_new_from_pointer(bytes.data(), static_cast<int>(bytes.size()));
                if (!event)
                {
                    ok = false;
                    break;
                }
                smf_track_add_event_pulses(track, event, e.tick);
            }
            ok = ok && smf_save(smf, path.c_str()) == 0;
        }
        else if (track)
        {
            smf_track_delete(track);
        }
        smf_delete(smf);
        return ok;
    }

private:
    struct Entry
    {
        int tick;
        std::vector<uint8_t> bytes;
    };

    MidiWriter& message(int tick, std::vector<uint8_t> bytes)
    {
        entries.push_back({tick, std::move(bytes)});
        return *this;
    }

    int ppqn;
    std::vector<Entry> entries;
};

} // namespace Vantle::Test
