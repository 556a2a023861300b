#pragma once

// A Standard MIDI File read from disk into a performance (midi_file_parser.h says what is
// taken from it). [ui]

#include "tools/host/performance.h"

#include <optional>
#include <string>

namespace Vantle::Host
{

// Null with a message when the file is missing, unreadable, damaged or of a kind not played.
std::optional<Performance> readMidiFile(const std::string& path, std::string& error);

} // namespace Vantle::Host
