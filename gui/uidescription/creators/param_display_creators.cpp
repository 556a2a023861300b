/*
 * Maps description attributes onto parameter displays, text labels and option menus and registers
 * their creators; the label and the menu name CParamDisplay as base, and the display itself names
 * CControl. The display's attributes cover style bits, font, colours, frame, inset, alignment and
 * precision, while the label adds only its text and the menu only its check style. A setting
 * changes only when its attribute is present and valid.
 */
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/text_label.h"
#include "gui/uidescription/attribute_parsers.h"
#include "gui/uidescription/creators/creator_support.h"
#include "gui/uidescription/creators/standard_view_creators.h"
#include "gui/uidescription/ui_view_factory.h"

#include <memory>
#include <string_view>

namespace VSTGUI
{
namespace
{

// Boolean attributes, each setting or clearing one display style bit through applyStyleFlags; bits
// without an attribute keep their value.
constexpr StyleFlag kDisplayStyleFlags[] = {
    {"style-no-frame", CParamDisplay::kNoFrame},
    {"style-no-text", CParamDisplay::kNoTextStyle},
    {"style-no-draw", CParamDisplay::kNoDrawStyle},
    {"style-shadow-text", CParamDisplay::kShadowText},
    {"style-round-rect", CParamDisplay::kRoundRectStyle},
};

void applyParamDisplay(CParamDisplay& display, const UIAttributes& a, const IUIDescription* d)
{
    display.setStyle(applyStyleFlags(a, display.getStyle(), kDisplayStyleFlags));
    if (auto font = fontAttribute(a, "font", d)) display.setFont(std::move(font));
    if (auto color = colorAttribute(a, "font-color", d)) display.setFontColor(*color);
    if (auto color = colorAttribute(a, "back-color", d)) display.setBackColor(*color);
    if (auto color = colorAttribute(a, "frame-color", d)) display.setFrameColor(*color);
    if (auto color = colorAttribute(a, "shadow-color", d)) display.setShadowColor(*color);
    if (auto v = a.getDoubleAttribute("round-rect-radius")) display.setRoundRectRadius(*v);
    if (auto v = a.getDoubleAttribute("frame-width")) display.setFrameWidth(*v);
    if (auto v = a.getPointAttribute("text-inset")) display.setTextInset(*v);
    if (const auto* v = a.getAttributeValue("text-alignment"))
        if (auto align = parseTextAlignment(*v)) display.setHoriAlign(*align);
    // Precision must lie in 0 through 16, so the narrowing to uint8_t loses nothing; a
    // value-precision of 20 or -1 leaves the old precision.
    if (auto v = a.getIntegerAttribute("value-precision"); v && *v >= 0 && *v <= 16)
        display.setPrecision(static_cast<uint8_t>(*v));
}

void applyTextLabel(CTextLabel& label, const UIAttributes& a, const IUIDescription*)
{
    // The title becomes the label text as given, empty text included.
    if (const auto* title = a.getAttributeValue("title")) label.setText(*title);
}

void applyOptionMenu(COptionMenu& menu, const UIAttributes& a, const IUIDescription*)
{
    // Only the check-style bit changes; every other menu style bit is kept, as applyStyleFlags
    // would do for a single flag.
    if (auto v = a.getBooleanAttribute("menu-check-style"))
        menu.setStyle(*v ? (menu.getStyle() | COptionMenu::kCheckStyle)
                         : (menu.getStyle() & ~COptionMenu::kCheckStyle));
}

} // namespace

void registerParamDisplayCreators(UIViewFactory& factory)
{
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CParamDisplay>>(
        "CParamDisplay", "CControl",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new CParamDisplay({}); },
        applyParamDisplay));
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CTextLabel>>(
        "CTextLabel", "CParamDisplay",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new CTextLabel({}); },
        applyTextLabel));
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<COptionMenu>>(
        "COptionMenu", "CParamDisplay",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new COptionMenu({}); },
        applyOptionMenu));
}

} // namespace VSTGUI
