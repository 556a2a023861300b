/*
 * Creates the built-in font descriptions once, during static initialisation, and maps their
 * description names back to them.
 */
#include "gui/lib/font_desc.h"

#include <utility>

namespace VSTGUI
{
namespace
{

// Liberation Sans stands in for Arial through fontconfig's metric aliases.
constexpr const char* kDefaultFamily = "Arial";

// Every standard font uses the default family and the plain face; only the size differs.
CFontRef makeFont(CCoord size)
{
    return makeOwned<CFontDesc>(kDefaultFamily, size);
}

} // namespace

// kSystemFont and kNormalFont compare equal by value but are distinct objects.
const CFontRef kSystemFont = makeFont(12.);
const CFontRef kNormalFontVeryBig = makeFont(18.);
const CFontRef kNormalFontBig = makeFont(14.);
const CFontRef kNormalFont = makeFont(12.);
const CFontRef kNormalFontSmall = makeFont(11.);
const CFontRef kNormalFontSmaller = makeFont(10.);
const CFontRef kNormalFontVerySmall = makeFont(9.);
const CFontRef kSymbolFont = makeOwned<CFontDesc>("Symbol", 12.);

CFontRef findStandardFont(std::string_view name)
{
    const std::pair<std::string_view, const CFontRef*> fonts[] = {
        {"~ SystemFont", &kSystemFont},
        {"~ NormalFontVeryBig", &kNormalFontVeryBig},
        {"~ NormalFontBig", &kNormalFontBig},
        {"~ NormalFont", &kNormalFont},
        {"~ NormalFontSmall", &kNormalFontSmall},
        {"~ NormalFontSmaller", &kNormalFontSmaller},
        {"~ NormalFontVerySmall", &kNormalFontVerySmall},
        {"~ SymbolFont", &kSymbolFont},
    };
    // The match is linear, exact and case-sensitive; the caller gets its own reference to the
    // shared description, and any other name falls through to null.
    for (const auto& [key, font] : fonts)
        if (key == name) return *font;
    return nullptr;
}

} // namespace VSTGUI
