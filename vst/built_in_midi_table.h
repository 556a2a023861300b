#pragma once

// The controller assignments Vantle answers out of the box: the modulation
// wheel, the sustain pedal, channel aftertouch and pitch bend drive the
// matching inputs of the modulation matrix and the voice master. They win
// over any per-user assignment of the same controller.

#include "vst/midi_controller_table.h"

namespace VstImpl
{

namespace BuiltInTags
{
// Module ids of the engine graph and parameter indices within the module.
inline constexpr std::int32_t kModMatrix = 9;
inline constexpr std::int32_t kVoice = 13;

constexpr std::int32_t tag(std::int32_t index, std::int32_t moduleId) noexcept
{
    return (index << 16) | moduleId;
}

inline constexpr std::int32_t kPitchBend = tag(0, kModMatrix);
inline constexpr std::int32_t kModWheel = tag(1, kModMatrix);
inline constexpr std::int32_t kAfterTouch = tag(3, kModMatrix);
inline constexpr std::int32_t kSustain = tag(2, kVoice);
} // namespace BuiltInTags

inline constexpr std::int32_t kControllerModWheel = 1;
inline constexpr std::int32_t kControllerSustain = 64;

constexpr PluginBase::MidiControllerTable builtInMidiTable() noexcept
{
    PluginBase::MidiControllerTable table = PluginBase::makeUnassignedTable();
    table[kControllerModWheel] = BuiltInTags::kModWheel;
    table[kControllerSustain] = BuiltInTags::kSustain;
    table[PluginBase::kControllerAfterTouch] = BuiltInTags::kAfterTouch;
    table[PluginBase::kControllerPitchBend] = BuiltInTags::kPitchBend;
    return table;
}

} // namespace VstImpl
