/*
 * Converts colours to and from "#rrggbb" or "#rrggbbaa" hex text, and looks up the built-in
 * colours by their description names.
 */
#include "gui/lib/color.h"

#include <array>
#include <utility>

namespace VSTGUI
{
namespace
{

// Returns the value of one hex digit, or -1 for any other character so that the caller rejects the
// whole text.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<CColor> CColor::fromString(std::string_view text)
{
    // Checking the length first keeps the indexing below in bounds.
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    std::array<uint8_t, 4> channels{0, 0, 0, 255};
    // i steps by 2, and channel i/2 is read from characters i+1 and i+2. For "#ff8000" (size 7), i
    // takes 0, 2 and 4, giving ff, 80 and 00. At i=6 the loop stops because 7 < 7 is false, so
    // alpha stays 255.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
    {
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    return CColor(channels[0], channels[1], channels[2], channels[3]);
}

std::string CColor::toString() const
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (const uint8_t channel : {red, green, blue, alpha})
    {
        // Writes the high nibble, then the low one; for example, 171 becomes "ab".
        text += kDigits[channel >> 4];
        text += kDigits[channel & 15];
    }
    return text;
}

std::optional<CColor> findStandardColor(std::string_view name)
{
    static constexpr std::pair<std::string_view, CColor> kColors[] = {
        {"~ TransparentCColor", kTransparentCColor},
        {"~ BlackCColor", kBlackCColor},
        {"~ WhiteCColor", kWhiteCColor},
        {"~ GreyCColor", kGreyCColor},
        {"~ RedCColor", kRedCColor},
        {"~ GreenCColor", kGreenCColor},
        {"~ BlueCColor", kBlueCColor},
        {"~ YellowCColor", kYellowCColor},
        {"~ MagentaCColor", kMagentaCColor},
        {"~ CyanCColor", kCyanCColor},
    };
    // The match is a linear, exact and case-sensitive comparison, including the "~ " prefix.
    for (const auto& [key, color] : kColors)
        if (key == name) return color;
    return std::nullopt;
}

} // namespace VSTGUI
