/*
 * Turns attribute text into typed values for the creators: named colours, fonts, bitmaps and
 * gradients through the description, and numbers, angles, style bits and rectangles from the text
 * itself. Each function reads the attribute once. It yields an empty result when the attribute is
 * absent, fails to parse or names nothing the description knows.
 */
#include "gui/uidescription/creators/creator_support.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/gradient.h"
#include "gui/uidescription/iuidescription.h"

#include <cmath>
#include <numbers>

namespace VSTGUI
{

std::optional<CColor> colorAttribute(const UIAttributes& attributes, std::string_view name,
                                     const IUIDescription* description)
{
    const auto* value = attributes.getAttributeValue(name);
    // Without a description no name can be resolved, so a null description reads the same as a
    // missing attribute.
    if (!value || !description) return std::nullopt;
    CColor color;
    if (!description->getColor(value->c_str(), color)) return std::nullopt;
    return color;
}

CFontRef fontAttribute(const UIAttributes& attributes, std::string_view name,
                       const IUIDescription* description)
{
    const auto* value = attributes.getAttributeValue(name);
    return value && description ? description->getFont(value->c_str()) : nullptr;
}

SharedPointer<CBitmap> bitmapAttribute(const UIAttributes& attributes, std::string_view name,
                                       const IUIDescription* description)
{
    const auto* value = attributes.getAttributeValue(name);
    if (!value || !description) return nullptr;
    CBitmap* bitmap = description->getBitmap(value->c_str());
    return bitmap ? bitmap->weak_from_this().lock() : nullptr;
}

SharedPointer<CGradient> gradientAttribute(const UIAttributes& attributes, std::string_view name,
                                           const IUIDescription* description)
{
    const auto* value = attributes.getAttributeValue(name);
    if (!value || !description) return nullptr;
    CGradient* gradient = description->getGradient(value->c_str());
    return gradient ? gradient->weak_from_this().lock() : nullptr;
}

std::optional<float> floatAttribute(const UIAttributes& attributes, std::string_view name)
{
    auto value = attributes.getDoubleAttribute(name);
    if (!value) return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<float> angleAttribute(const UIAttributes& attributes, std::string_view name)
{
    auto degrees = attributes.getDoubleAttribute(name);
    // Degrees beyond ±3600 are rejected: 90 gives about 1.5708 radians, 3600 is still accepted,
    // and 3601 reads as absent.
    if (!degrees || std::abs(*degrees) > 3600.) return std::nullopt;
    return static_cast<float>(*degrees * std::numbers::pi / 180.);
}

int32_t applyStyleFlags(const UIAttributes& attributes, int32_t style,
                        std::span<const StyleFlag> flags)
{
    for (const auto& [attribute, flag] : flags)
        if (auto set = attributes.getBooleanAttribute(attribute))
            style = *set ? (style | flag) : (style & ~flag);
    return style;
}

CRect describedRect(const UIAttributes& attributes, const CRect& fallback)
{
    CPoint origin(fallback.left, fallback.top);
    CPoint size(fallback.getWidth(), fallback.getHeight());
    if (auto described = attributes.getPointAttribute("origin")) origin = *described;
    // Size is taken only when both components are non-negative; with fallback (10, 20, 110, 70)
    // and size "-5, 30" the result stays 100 by 50 at (10, 20).
    if (auto described = attributes.getPointAttribute("size");
        described && described->x >= 0. && described->y >= 0.)
        size = *described;
    return CRect(origin, size);
}

} // namespace VSTGUI
