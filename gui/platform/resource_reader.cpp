#include "gui/platform/resource_reader.h"

#include <utility>

namespace VSTGUI
{
namespace
{

ResourceReader& installedReader()
{
    static ResourceReader reader;
    return reader;
}

} // namespace

void setResourceReader(ResourceReader reader)
{
    installedReader() = std::move(reader);
}

std::optional<std::vector<uint8_t>> readResource(std::string_view name)
{
    const auto& reader = installedReader();
    if (!reader) return std::nullopt;
    return reader(name);
}

} // namespace VSTGUI
