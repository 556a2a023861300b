/*
 * Shows a control's value as text on an optional plate and frame. draw skips everything under
 * kNoDrawStyle. Otherwise it paints the plate (the background bitmap, or the back color unless
 * transparent), then the frame, then the value text unless kNoTextStyle is set. getValueText asks
 * the value-to-string function first and falls back to fixed-point text with `precision` digits.
 * Each setter calls invalid() only when assignIfChanged returns true, so setting an unchanged
 * value does not redraw.
 */
#include "gui/lib/controls/param_display.h"

#include "gui/lib/assign_if_changed.h"
#include "gui/lib/bitmap.h"

#include <cstdio>

namespace VSTGUI
{

CParamDisplay::CParamDisplay(const CRect& size, SharedPointer<CBitmap> background, int32_t style)
    : CControl(size, nullptr, -1, std::move(background))
    , style(style)
{
}

void CParamDisplay::setValueToStringFunction2(ValueToStringFunction2 function)
{
    valueToString = std::move(function);
    invalid();
}

std::string CParamDisplay::getValueText() const
{
    std::string text;
    // The callback's signature takes a non-const display, hence the const_cast. If it returns
    // false, whatever it wrote into text is dropped and the default format is used.
    if (valueToString && valueToString(getValue(), text, const_cast<CParamDisplay*>(this)))
        return text;
    char buffer[64];
    // With precision 2 a value of 0.756 gives "0.76", and with precision 0 it gives "1". snprintf
    // cuts any output longer than 63 characters.
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(precision), getValue());
    return buffer;
}

void CParamDisplay::setPrecision(uint8_t digits)
{
    if (assignIfChanged(precision, digits)) invalid();
}

void CParamDisplay::setFont(CFontRef value)
{
    // A null font is replaced by kNormalFont.
    if (assignIfChanged(font, value ? std::move(value) : kNormalFont)) invalid();
}

void CParamDisplay::setFontColor(const CColor& color)
{
    if (assignIfChanged(fontColor, color)) invalid();
}

void CParamDisplay::setBackColor(const CColor& color)
{
    if (assignIfChanged(backColor, color)) invalid();
}

void CParamDisplay::setFrameColor(const CColor& color)
{
    if (assignIfChanged(frameColor, color)) invalid();
}

void CParamDisplay::setShadowColor(const CColor& color)
{
    if (assignIfChanged(shadowColor, color)) invalid();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align)
{
    if (assignIfChanged(horiAlign, align)) invalid();
}

void CParamDisplay::setStyle(int32_t value)
{
    if (assignIfChanged(style, value)) invalid();
}

void CParamDisplay::setRoundRectRadius(CCoord radius)
{
    if (assignIfChanged(roundRectRadius, radius)) invalid();
}

void CParamDisplay::setFrameWidth(CCoord width)
{
    if (assignIfChanged(frameWidth, width)) invalid();
}

void CParamDisplay::setTextInset(const CPoint& inset)
{
    if (assignIfChanged(textInset, inset)) invalid();
}

void CParamDisplay::setTextTransparency(bool state)
{
    if (assignIfChanged(textTransparency, state)) invalid();
}

void CParamDisplay::draw(CDrawContext* context)
{
    // kNoDrawStyle suppresses the plate, the frame and the text together.
    if (style & kNoDrawStyle) return;
    drawPlate(*context);
    if (!(style & kNoTextStyle)) drawText(*context, getValueText());
}

void CParamDisplay::drawPlate(CDrawContext& context) const
{
    // A background bitmap takes precedence over the back color, and transparency only suppresses
    // the color fill.
    if (getDrawBackground())
    {
        context.drawBitmap(*getBackground(), size);
    }
    else if (!getTransparency())
    {
        context.setFillColor(backColor);
        if (style & kRoundRectStyle)
            context.drawRoundRect(size, roundRectRadius, kDrawFilled);
        else
            context.drawRect(size, kDrawFilled);
    }
    // Transparency also hides the frame, even over a bitmap. The stroke is inset by half its width
    // so the line stays inside size: a width of 2 insets the edge by 1 on each side.
    if (!(style & kNoFrame) && !getTransparency() && frameWidth > 0.)
    {
        CRect edge = size;
        edge.inset(frameWidth / 2., frameWidth / 2.);
        context.setFrameColor(frameColor);
        context.setLineWidth(frameWidth);
        if (style & kRoundRectStyle)
            context.drawRoundRect(edge, roundRectRadius, kDrawStroked);
        else
            context.drawRect(edge, kDrawStroked);
    }
}

void CParamDisplay::drawText(CDrawContext& context, const std::string& text) const
{
    // Only the text is skipped here; the plate and frame are already drawn.
    if (text.empty() || textTransparency) return;
    CRect textRect = size;
    textRect.inset(textInset.x, textInset.y);
    context.setFont(font);
    // The shadow is drawn first, one unit right and down, so the main text paints over it.
    if (style & kShadowText)
    {
        context.setFontColor(shadowColor);
        context.drawString(text, CRect(textRect).offset(1., 1.), horiAlign);
    }
    context.setFontColor(fontColor);
    context.drawString(text, textRect, horiAlign);
}

} // namespace VSTGUI
