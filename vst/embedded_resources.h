#pragma once

// Files compiled into the module by vantle_embed_resources
// (cmake/VantleResources.cmake). The bytes live in the module's read-only
// data: valid while it is loaded, never freed, never written.

#include <cstdint>
#include <span>
#include <string_view>

namespace PluginBase
{

struct EmbeddedResource
{
    std::string_view name;
    const std::uint8_t* data;
    std::uint32_t size;
};

// The module's own resources; defined by the generated source of the
// vantle_resources target.
std::span<const EmbeddedResource> embeddedResources() noexcept;

// The entry whose name equals `name` without regard to ASCII case, or null.
const EmbeddedResource* findResource(std::span<const EmbeddedResource> table,
                                     std::string_view name) noexcept;

} // namespace PluginBase
