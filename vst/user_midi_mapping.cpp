/*
 * Builds the per-user MIDI controller map. Construction first makes sure the factory default file
 * exists next to the user's file. It then opens the user's file as preferences and fills a fixed
 * table, indexed by controller number, from the "controllers" section. Lookups only read that
 * table, so a later edit of the file is seen only when readTable runs again.
 */
#include "vst/user_midi_mapping.h"
#include "vst/platform_helpers.h"
#include "vst/preferences2.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace PluginBase
{
namespace
{

namespace fs = std::filesystem;

constexpr std::string_view kSection = "controllers";

std::int32_t toTag(double value) noexcept
{
    // Examples: 3.9 gives 3, -0.5 truncates to -0.0, which passes the test and becomes 0, and
    // 2147483648.0 fails.
    const double truncated = std::trunc(value);
    // The range test also rejects NaN; a cast outside int32 would be undefined.
    if (!(truncated >= 0.0 && truncated <= double(std::numeric_limits<std::int32_t>::max())))
        return kUnassigned;
    return static_cast<std::int32_t>(truncated);
}

} // namespace

MidiMapping::MidiMapping(std::string_view maker, std::string_view product)
{
    // The result is ignored, so a default file that cannot be written still leaves the user's map
    // to be read.
    writeDefaultFile(maker, product);
    auto userFile = std::make_shared<Preferences2>();
    userFile->open(maker, product, kUserFileName);
    preferences = std::move(userFile);
    readTable();
}

bool MidiMapping::getMidiControllerAssignment(std::int32_t /*busIndex*/, std::int16_t /*channel*/,
                                              std::int16_t controller, std::int32_t& id) const
{
    // Through uint16 a negative controller becomes a large index, so -1 becomes 65535 and faces
    // the same bound as any positive number.
    const auto index = static_cast<std::uint16_t>(controller);
    if (index >= kMidiControllerCount) return false;
    id = table[index];
    return id != kUnassigned;
}

std::string MidiMapping::defaultFilePath(std::string_view maker, std::string_view product)
{
    // Beside the user's own map, by the same rule.
    return Preferences2::makePath(maker, product, kDefaultFileName);
}

bool MidiMapping::writeDefaultFile(std::string_view maker, std::string_view product)
{
    const std::string path = defaultFilePath(maker, product);
    if (path.empty()) return false;
    std::error_code error;
    const fs::path file = pathFromUtf8(path);
    // symlink_status counts a link as present even when its target is missing, so nothing is
    // written over it.
    if (fs::exists(fs::symlink_status(file, error))) return true;
    // Any failure other than absence gives up rather than create a file at a path it could not
    // inspect.
    if (error && error != std::errc::no_such_file_or_directory) return false;

    fs::create_directories(file.parent_path(), error);
    if (error) return false;
    const DataResource resource = loadDataResource(kResourceName);
    // An absent or empty resource creates nothing and reports false.
    if (resource.data == nullptr || resource.size == 0) return false;

    return createNewFile(
        path, {reinterpret_cast<const char*>(resource.data), std::size_t{resource.size}});
}

void MidiMapping::readTable()
{
    for (std::int32_t controller = 0; controller < kMidiControllerCount; ++controller)
    {
        double value = kUnassigned;
        // A controller with no usable entry, or with no preferences held, stays unassigned.
        table[controller] =
            preferences && preferences->getNumber(kSection, std::to_string(controller), value)
                ? toTag(value)
                : kUnassigned;
    }
}

} // namespace PluginBase
