#pragma once

// The answer table for a host's MIDI controller questions, indexed by the
// VST3 controller number: 0..127 the continuous controllers, 128 channel
// aftertouch, 129 pitch bend. An entry is a parameter tag
// ((index << 16) | module id) or kUnassigned.

#include <array>
#include <cstdint>

namespace PluginBase
{

inline constexpr std::int32_t kMidiControllerCount = 130;
inline constexpr std::int32_t kControllerAfterTouch = 128;
inline constexpr std::int32_t kControllerPitchBend = 129;
inline constexpr std::int32_t kUnassigned = -1;

using MidiControllerTable = std::array<std::int32_t, kMidiControllerCount>;

constexpr MidiControllerTable makeUnassignedTable() noexcept
{
    MidiControllerTable table{};
    table.fill(kUnassigned);
    return table;
}

} // namespace PluginBase
