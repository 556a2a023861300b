/*
 * Keeps the reader in a process-wide slot made on first use; reading through an empty reader gives
 * nothing instead of calling it.
 */
#include "gui/platform/resource_reader.h"

#include "gui/platform/process_wide.h"

#include <utility>

namespace VSTGUI
{
namespace
{

constinit ProcessWide<ResourceReader> installedReader;

} // namespace

void setResourceReader(ResourceReader reader)
{
    installedReader.get() = std::move(reader);
}

std::optional<std::vector<uint8_t>> readResource(std::string_view name)
{
    const auto& reader = installedReader.get();
    if (!reader) return std::nullopt;
    return reader(name);
}

} // namespace VSTGUI
