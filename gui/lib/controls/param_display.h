/*
 * Declares CParamDisplay: its style bits, the value-to-text callback type, and getters and setters
 * for font, colors, alignment, frame and text inset, each of which redraws on change.
 */
#pragma once

#include "gui/lib/color.h"
#include "gui/lib/controls/control.h"
#include "gui/lib/draw_context.h"
#include "gui/lib/font_desc.h"

#include <functional>
#include <string>

namespace VSTGUI
{

// Shows its value as text on an optional plate and frame.
class CParamDisplay : public CControl
{
public:
    // Bits are combined into an int32_t style. Drawing tests only these five bits.
    enum Style : int32_t
    {
        kShadowText = 1 << 2,
        kNoTextStyle = 1 << 4,
        kNoDrawStyle = 1 << 5,
        kRoundRectStyle = 1 << 8,
        kNoFrame = 1 << 9,
    };
    // Turns a value into its text; false to fall back to the default format.
    using ValueToStringFunction2 =
        std::function<bool(float value, std::string& result, CParamDisplay* display)>;

    // The default style of 0 draws the plate, the frame and unshadowed text.
    CParamDisplay(const CRect& size, SharedPointer<CBitmap> background = nullptr,
                  int32_t style = 0);

    void setValueToStringFunction2(ValueToStringFunction2 function);
    // The text shown for the current value.
    std::string getValueText() const;
    // The number of digits after the decimal point in the fallback text, used when there is no
    // callback or it returns false.
    void setPrecision(uint8_t digits);
    uint8_t getPrecision() const { return precision; }

    // Passing a null font selects kNormalFont.
    void setFont(CFontRef font);
    const CFontRef& getFont() const { return font; }
    void setFontColor(const CColor& color);
    const CColor& getFontColor() const { return fontColor; }
    void setBackColor(const CColor& color);
    const CColor& getBackColor() const { return backColor; }
    void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }
    void setShadowColor(const CColor& color);
    const CColor& getShadowColor() const { return shadowColor; }
    void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiAlign; }
    void setStyle(int32_t style);
    int32_t getStyle() const { return style; }
    void setRoundRectRadius(CCoord radius);
    CCoord getRoundRectRadius() const { return roundRectRadius; }
    void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    void setTextInset(const CPoint& inset);
    const CPoint& getTextInset() const { return textInset; }
    // When set, the plate and frame are still drawn but the text is not.
    void setTextTransparency(bool state);
    bool getTextTransparency() const { return textTransparency; }

    void draw(CDrawContext* context) override;

protected:
    // drawPlate and drawText are what draw uses, kept separate so that a subclass can call them on
    // their own.
    void drawPlate(CDrawContext& context) const;
    void drawText(CDrawContext& context, const std::string& text) const;

private:
    ValueToStringFunction2 valueToString;
    CFontRef font = kNormalFont;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kRedCColor;
    CHoriTxtAlign horiAlign = kCenterText;
    // Set only by the constructor or setStyle; it has no default initializer.
    int32_t style;
    // The corner radius for the plate and frame, used only with kRoundRectStyle.
    CCoord roundRectRadius = 6.;
    CCoord frameWidth = 1.;
    // x and y shrink the text rectangle on the left/right and top/bottom respectively.
    CPoint textInset;
    uint8_t precision = 2;
    bool textTransparency = false;
};

} // namespace VSTGUI
