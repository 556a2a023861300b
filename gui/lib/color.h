/*
 * Holds an 8-bit RGBA colour that defaults to opaque white. It provides normalised float access to
 * each channel, conversion to and from hex text, and the toolkit's named colour constants.
 * Equality compares all four channels, which lets the setters of views skip values that have not
 * changed.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VSTGUI
{

struct CColor
{
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    uint8_t alpha = 255;

    constexpr CColor() = default;
    constexpr CColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
        : red(r)
        , green(g)
        , blue(b)
        , alpha(a)
    {
    }

    // A normalised channel is the channel divided by 255, so 255 gives 1.0 and 0 gives 0.0.
    constexpr float normRed() const { return red / 255.f; }
    constexpr float normGreen() const { return green / 255.f; }
    constexpr float normBlue() const { return blue / 255.f; }
    constexpr float normAlpha() const { return alpha / 255.f; }
    constexpr CColor& setNormAlpha(float a)
    {
        // The input is clamped to [0, 1] and rounded to the nearest step. For example, 0.5 gives
        // 0.5×255+0.5 = 128.0, stored as 128.
        alpha = static_cast<uint8_t>(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f);
        return *this;
    }
    // Colours that differ only in alpha compare unequal.
    constexpr bool operator==(const CColor&) const = default;

    // Accepts "#rrggbb" and "#rrggbbaa" (hex digits of either case); nothing else.
    static std::optional<CColor> fromString(std::string_view text);
    // Always "#rrggbbaa", lower case.
    std::string toString() const;
};

// Transparent is white with alpha 0, not black.
inline constexpr CColor kTransparentCColor{255, 255, 255, 0};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
// Grey uses 127 per channel, not 128.
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};
inline constexpr CColor kYellowCColor{255, 255, 0, 255};
inline constexpr CColor kMagentaCColor{255, 0, 255, 255};
inline constexpr CColor kCyanCColor{0, 255, 255, 255};

// The toolkit's built-in colours by their description names ("~ BlackCColor").
std::optional<CColor> findStandardColor(std::string_view name);

} // namespace VSTGUI
