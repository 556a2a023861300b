#pragma once

// A Standard MIDI File read into a performance: notes with their velocities, control
// changes, channel and key pressure and pitch bend as normalized controller values (CC and
// pressure value / 127, pitch bend 14 bits / 16383 so the centre is 0.5), and the file's
// tempo map. Times come from the file's own tempo changes. [ui]

#include "tools/host/performance.h"

#include <optional>
#include <string>

namespace Vantle::Host
{

// Null with a message when the file is missing, not a MIDI file, or times in SMPTE frames.
std::optional<Performance> readMidiFile(const std::string& path, std::string& error);

} // namespace Vantle::Host
