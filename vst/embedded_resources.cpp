/*
 * Finds an embedded resource by a linear scan of the table, returning the first entry whose name
 * matches without regard to ASCII case.
 */
#include "vst/embedded_resources.h"

namespace PluginBase
{
namespace
{

constexpr char foldAscii(char c) noexcept
{
    // Only a to z fold; every other byte, including UTF-8 sequences, must match exactly.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

} // namespace

const EmbeddedResource* findResource(std::span<const EmbeddedResource> table,
                                     std::string_view name) noexcept
{
    for (const EmbeddedResource& entry : table)
        if (equalIgnoringCase(entry.name, name)) return &entry;
    return nullptr;
}

} // namespace PluginBase
