#pragma once

// The controller assignments Vantle answers out of the box: the modulation
// wheel, the sustain pedal, channel aftertouch and pitch bend drive the
// matching inputs of the modulation matrix and the voice master. They win
// over any per-user assignment of the same controller.

#include "vst/midi_controller_table.h"

#include "parameter/component_ids.h"

namespace VstImpl
{

namespace BuiltInTags
{
namespace Id = Tolvek::Parameter::ComponentId;
using Tolvek::Parameter::makeTag;

// Each tag: the input's parameter index, then its module.
inline constexpr std::int32_t kPitchBend = makeTag(0, Id::kModMatrix);
inline constexpr std::int32_t kModWheel = makeTag(1, Id::kModMatrix);
inline constexpr std::int32_t kAfterTouch = makeTag(3, Id::kModMatrix);
inline constexpr std::int32_t kSustain = makeTag(2, Id::kVoice);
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
