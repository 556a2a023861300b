#pragma once

#include "gui/lib/point.h"
#include "gui/lib/rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VSTGUI
{

// One view's attributes as the description gives them: name to text, in the
// description's order. Typed reads parse on demand; a text that does not parse
// reads as absent.
class UIAttributes
{
public:
    void setAttribute(std::string_view name, std::string value);
    bool hasAttribute(std::string_view name) const { return getAttributeValue(name) != nullptr; }
    const std::string* getAttributeValue(std::string_view name) const;
    void removeAttribute(std::string_view name);

    std::optional<double> getDoubleAttribute(std::string_view name) const;
    std::optional<bool> getBooleanAttribute(std::string_view name) const;
    std::optional<int32_t> getIntegerAttribute(std::string_view name) const;
    // "x, y".
    std::optional<CPoint> getPointAttribute(std::string_view name) const;
    // "left, top, right, bottom".
    std::optional<CRect> getEdgesAttribute(std::string_view name) const;
    // Comma separated, each item trimmed.
    std::optional<std::vector<std::string>> getStringArrayAttribute(std::string_view name) const;

    const std::vector<std::pair<std::string, std::string>>& entries() const { return items; }

private:
    std::vector<std::pair<std::string, std::string>> items;
};

} // namespace VSTGUI
