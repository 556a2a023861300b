#pragma once

// Standard MIDI File bytes turned into a performance, with no file access, so that anything
// (a file, a test's bytes, a fuzzer) can feed it. Formats 0 and 1 with a division in ticks per
// quarter note; running status; system-exclusive events (F0 and F7) and meta events other than
// tempo, time signature and end of track are skipped; chunks other than tracks are skipped.
// Every length is checked against the bytes that hold it, so damaged input gives a reason,
// never a read outside the span or a partial performance.
//
// Notes, control changes, channel and key pressure and pitch bend become performance events
// (CC and pressure value / 127, pitch bend 14 bits / 16383 so the centre is 0.5); program
// changes are read and dropped. Times follow the file's tempo changes, 120 bpm and 4/4 until
// the file sets others; ticks are summed in 64 bits.

#include "tools/host/performance.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Vantle::Host
{

struct MidiFileParse
{
    std::optional<Performance> performance; // null when the bytes cannot be played
    std::string error;                      // why, when there is no performance
};

MidiFileParse parseMidiFile(std::span<const uint8_t> bytes);

} // namespace Vantle::Host
