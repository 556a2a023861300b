/*
 * Installs the toolkit's resource reader for the editor. The reader first looks a name up among
 * the module's DATA resources. On Windows it then falls back to resources of type PNG, and
 * elsewhere it reports the name as missing. Each hit is copied into a new byte vector.
 */
#include "editor/editor_resources.h"

#include "gui/platform/resource_reader.h"
#include "vst/platform_helpers.h"

#include "pluginterfaces/base/fplatform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if SMTG_OS_WINDOWS
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace Vantle
{

namespace
{

#if SMTG_OS_WINDOWS
// The module's resource section keeps PNG files under their own type, apart from the
// "DATA" resources; FindResourceW compares names without regard to case.
std::optional<std::vector<uint8_t>> readPngResource(std::string_view name)
{
    const auto module = static_cast<HMODULE>(PluginBase::getModuleHandle());
    // An embedded NUL would cut the name short at c_str(), so a different resource would be looked
    // up.
    if (module == nullptr || name.empty() || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::u16string utf16 = PluginBase::utf8ToUtf16(name);
    const std::wstring wideName(utf16.begin(), utf16.end());
    const HRSRC resource = FindResourceW(module, wideName.c_str(), L"PNG");
    if (resource == nullptr) return std::nullopt;
    const HGLOBAL loaded = LoadResource(module, resource);
    const auto* data = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    if (data == nullptr) return std::nullopt;
    // Copies the bytes so the result does not point into the module's memory.
    return std::vector<uint8_t>(data, data + SizeofResource(module, resource));
}
#endif

} // namespace

void registerEditorResources()
{
    VSTGUI::setResourceReader(
        [](std::string_view name) -> std::optional<std::vector<uint8_t>>
        {
            const PluginBase::DataResource resource = PluginBase::loadDataResource(name);
            // A null data pointer means the name is not a DATA resource.
            if (resource.data)
                return std::vector<uint8_t>(resource.data, resource.data + resource.size);
#if SMTG_OS_WINDOWS
            return readPngResource(name);
#else
            return std::nullopt;
#endif
        });
}

void unregisterEditorResources()
{
    // An empty function takes the reader out again.
    VSTGUI::setResourceReader({});
}

} // namespace Vantle
