/*
 * Draws a fixed string over the display's plate, skipping all drawing or only the text when the
 * style asks, and repaints only when setText gets a different string.
 */
#include "gui/lib/controls/text_label.h"

#include "gui/lib/assign_if_changed.h"

namespace VSTGUI
{

CTextLabel::CTextLabel(const CRect& size, std::string text, SharedPointer<CBitmap> background,
                       int32_t style)
    : CParamDisplay(size, std::move(background), style)
    , text(std::move(text))
{
}

void CTextLabel::setText(std::string value)
{
    if (assignIfChanged(text, std::move(value))) invalid();
}

void CTextLabel::draw(CDrawContext* context)
{
    if (getStyle() & kNoDrawStyle) return;
    drawPlate(*context);
    if (!(getStyle() & kNoTextStyle)) drawText(*context, text);
}

} // namespace VSTGUI
