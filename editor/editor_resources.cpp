#include "editor/editor_resources.h"

#include "gui/platform/resource_reader.h"
#include "vst/platform_helpers.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Vantle
{

void registerEditorResources()
{
    VSTGUI::setResourceReader(
        [](std::string_view name) -> std::optional<std::vector<uint8_t>>
        {
            const PluginBase::DataResource resource = PluginBase::loadDataResource(name);
            if (!resource.data) return std::nullopt;
            return std::vector<uint8_t>(resource.data, resource.data + resource.size);
        });
}

void unregisterEditorResources()
{
    VSTGUI::setResourceReader({});
}

} // namespace Vantle
