#pragma once

// The per-user MIDI controller map of maker/product. Construction prepares
// the user's folder once and reads the table:
//  - "midimapping.txt": the user's own assignments, section "controllers",
//    the controller number in decimal as key and the tag as number, e.g.
//    {"controllers":{"74":6}}. Created as "{}" and a line feed; never written
//    afterwards, so a file the user broke stays as it is (and assigns nothing).
//  - "midimapping.default.txt": the factory map carried in the module
//    (resource "midimapping"), written once as a reference to copy from. A
//    file already there is never rewritten; nothing reads it.
// UI thread only. Held by shared pointer.

#include "vst/imidi_mapping.h"
#include "vst/ipreferences.h"
#include "vst/midi_controller_table.h"

#include <memory>
#include <string>
#include <string_view>

namespace PluginBase
{

class MidiMapping final : public IMidiMapping
{
public:
    // Names in the per-user folder, both given the extension ".txt".
    static constexpr std::string_view kUserFileName = "midimapping";
    static constexpr std::string_view kDefaultFileName = "midimapping.default";
    static constexpr std::string_view kResourceName = "midimapping";

    MidiMapping(std::string_view maker, std::string_view product);

    bool getMidiControllerAssignment(std::int32_t busIndex, std::int16_t channel,
                                     std::int16_t controller, std::int32_t& id) const override;

    // Writes the default-mapping file when it is absent; true when the file
    // exists afterwards. Never throws on file-system trouble.
    static bool writeDefaultFile(std::string_view maker, std::string_view product);

    // Empty when the per-user folder is unknown.
    static std::string defaultFilePath(std::string_view maker, std::string_view product);

    // Fills the table from the "controllers" section: a number is truncated
    // toward zero; anything that is not a tag in 0..INT32_MAX (text, NaN,
    // 1e300, -5) leaves the controller unassigned.
    void readTable();

private:
    MidiControllerTable table = makeUnassignedTable();
    std::shared_ptr<IPreferences> preferences;
};

} // namespace PluginBase
