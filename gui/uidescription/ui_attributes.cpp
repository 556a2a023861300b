/*
 * Stores attributes as name/text pairs in insertion order and answers each typed read by looking
 * up the text and handing it to the matching parser from attribute_parsers. Lookups are linear and
 * return the first match.
 */
#include "gui/uidescription/ui_attributes.h"

#include "gui/uidescription/attribute_parsers.h"

#include <algorithm>

namespace VSTGUI
{
namespace
{

auto named(std::string_view name)
{
    // Captures the view, so the predicate must not outlive the name it was built from.
    return [name](const auto& item) { return item.first == name; };
}

} // namespace

void UIAttributes::setAttribute(std::string_view name, std::string value)
{
    auto it = std::find_if(items.begin(), items.end(), named(name));
    // An existing name is overwritten in place and keeps its position, so names stay unique and
    // entries() keeps the order in which each name was first set.
    if (it != items.end())
        it->second = std::move(value);
    else
        items.emplace_back(std::string(name), std::move(value));
}

const std::string* UIAttributes::getAttributeValue(std::string_view name) const
{
    auto it = std::find_if(items.begin(), items.end(), named(name));
    // The pointer refers into the vector, so a later setAttribute that appends, or any
    // removeAttribute, may invalidate it.
    return it != items.end() ? &it->second : nullptr;
}

void UIAttributes::removeAttribute(std::string_view name)
{
    std::erase_if(items, named(name));
}

std::optional<double> UIAttributes::getDoubleAttribute(std::string_view name) const
{
    const auto* value = getAttributeValue(name);
    return value ? parseNumber(*value) : std::nullopt;
}

std::optional<bool> UIAttributes::getBooleanAttribute(std::string_view name) const
{
    const auto* value = getAttributeValue(name);
    return value ? parseBoolean(*value) : std::nullopt;
}

std::optional<int32_t> UIAttributes::getIntegerAttribute(std::string_view name) const
{
    const auto* value = getAttributeValue(name);
    return value ? parseInteger(*value) : std::nullopt;
}

std::optional<CPoint> UIAttributes::getPointAttribute(std::string_view name) const
{
    const auto* value = getAttributeValue(name);
    return value ? parsePoint(*value) : std::nullopt;
}

std::optional<CRect> UIAttributes::getEdgesAttribute(std::string_view name) const
{
    const auto* value = getAttributeValue(name);
    return value ? parseEdges(*value) : std::nullopt;
}

std::optional<std::vector<std::string>>
UIAttributes::getStringArrayAttribute(std::string_view name) const
{
    const auto* value = getAttributeValue(name);
    if (!value) return std::nullopt;
    return parseList(*value);
}

} // namespace VSTGUI
