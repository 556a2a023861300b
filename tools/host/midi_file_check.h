#pragma once

// A structural check of Standard MIDI File bytes before libsmf parses them: libsmf stops the
// process on some damaged files (an assertion) instead of reporting them, so the host hands
// it only files whose chunks and events are whole. Checks the header, that every chunk lies
// inside the file, the header's track count, and every track event: delta times, status
// bytes (running status only after a channel message, as the format has it), data bytes,
// meta and system-exclusive lengths, and the end-of-track event closing each track.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Vantle::Host
{

// What is wrong with the file, or nothing when it is whole.
std::optional<std::string> findMidiFileFault(std::span<const uint8_t> bytes);

} // namespace Vantle::Host
