/*
 * Maps description attributes onto text and segment buttons and registers a creator for each under
 * the base name CControl. Each creator makes a button with an empty rectangle and hands it to an
 * apply function, and both apply functions call applyButtonLook for the font, colour, gradient,
 * frame and alignment attributes the two classes share. A setter runs only when its attribute is
 * present and parses or resolves, so an absent or unknown value leaves the button's current
 * setting in place.
 */
#include "gui/lib/controls/segment_button.h"
#include "gui/lib/controls/text_button.h"
#include "gui/uidescription/attribute_parsers.h"
#include "gui/uidescription/creators/creator_support.h"
#include "gui/uidescription/creators/standard_view_creators.h"
#include "gui/uidescription/ui_view_factory.h"

#include <memory>

namespace VSTGUI
{
namespace
{

// The look both kinds of button take from the same attributes.
template <class Button>
void applyButtonLook(Button& button, const UIAttributes& a, const IUIDescription* d)
{
    if (auto font = fontAttribute(a, "font", d)) button.setFont(std::move(font));
    if (auto color = colorAttribute(a, "text-color", d)) button.setTextColor(*color);
    if (auto color = colorAttribute(a, "text-color-highlighted", d))
        button.setTextColorHighlighted(*color);
    if (auto gradient = gradientAttribute(a, "gradient", d)) button.setGradient(gradient);
    if (auto gradient = gradientAttribute(a, "gradient-highlighted", d))
        button.setGradientHighlighted(gradient);
    if (auto color = colorAttribute(a, "frame-color", d)) button.setFrameColor(*color);
    if (auto v = a.getDoubleAttribute("frame-width")) button.setFrameWidth(*v);
    if (auto v = a.getDoubleAttribute("round-radius")) button.setRoundRadius(*v);
    // Both the attribute and its parse must succeed; a text that parseTextAlignment rejects is
    // ignored.
    if (const auto* v = a.getAttributeValue("text-alignment"))
        if (auto align = parseTextAlignment(*v)) button.setTextAlignment(*align);
}

void applyTextButton(CTextButton& button, const UIAttributes& a, const IUIDescription* d)
{
    if (const auto* title = a.getAttributeValue("title")) button.setTitle(*title);
    // "true" selects kick style and "false" on-off style; with the attribute absent the button
    // keeps the style it already has.
    if (auto v = a.getBooleanAttribute("kick-style"))
        button.setStyle(*v ? CTextButton::kKickStyle : CTextButton::kOnOffStyle);
    applyButtonLook(button, a, d);
    // Only text buttons read a highlighted frame colour, so it is applied here rather than in the
    // shared look.
    if (auto color = colorAttribute(a, "frame-color-highlighted", d))
        button.setFrameColorHighlighted(*color);
}

void applySegmentButton(CSegmentButton& button, const UIAttributes& a, const IUIDescription* d)
{
    if (const auto* v = a.getAttributeValue("style"))
    {
        // Matching is exact and case sensitive; any other text, such as "Horizontal", leaves the
        // style unchanged.
        if (*v == "horizontal")
            button.setStyle(CSegmentButton::Style::kHorizontal);
        else if (*v == "vertical")
            button.setStyle(CSegmentButton::Style::kVertical);
    }
    if (const auto* v = a.getAttributeValue("selection-mode"))
    {
        if (*v == "Single")
            button.setSelectionMode(CSegmentButton::SelectionMode::kSingle);
        else if (*v == "Single-Toggle")
            button.setSelectionMode(CSegmentButton::SelectionMode::kSingleToggle);
    }
    if (auto names = a.getStringArrayAttribute("segment-names"))
    {
        // A present list replaces every existing segment instead of appending, so applying the
        // same attributes twice does not double the segments.
        button.removeAllSegments();
        for (auto& name : *names)
            button.addSegment({std::move(name)});
    }
    applyButtonLook(button, a, d);
}

} // namespace

void registerButtonCreators(UIViewFactory& factory)
{
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CTextButton>>(
        "CTextButton", "CControl",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new CTextButton({}); },
        applyTextButton));
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CSegmentButton>>(
        "CSegmentButton", "CControl",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new CSegmentButton({}); },
        applySegmentButton));
}

} // namespace VSTGUI
