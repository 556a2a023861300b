/*
 * Declares CTextButton: its two press behaviours, title and appearance setters that redraw on
 * change, and the tracking state shared by the mouse handlers.
 */
#pragma once

#include "gui/lib/color.h"
#include "gui/lib/controls/control.h"
#include "gui/lib/draw_context.h"
#include "gui/lib/font_desc.h"
#include "gui/lib/gradient.h"

#include <string>

namespace VSTGUI
{

// A button drawn as a rounded gradient plate with a title. A kick button is
// at max while pressed; an on/off button toggles on release over it.
class CTextButton : public CControl
{
public:
    // kKickStyle is the constructor default.
    enum Style
    {
        kKickStyle = 0,
        kOnOffStyle,
    };

    CTextButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                std::string title = {}, Style style = kKickStyle);

    void setTitle(std::string title);
    const std::string& getTitle() const { return title; }
    // Does not redraw; it takes effect from the next press or key.
    void setStyle(Style style) { this->style = style; }
    Style getStyle() const { return style; }
    // A null font selects kSystemFont.
    void setFont(CFontRef font);
    const CFontRef& getFont() const { return font; }
    void setTextColor(const CColor& color);
    const CColor& getTextColor() const { return textColor; }
    void setTextColorHighlighted(const CColor& color);
    const CColor& getTextColorHighlighted() const { return textColorHighlighted; }
    void setGradient(SharedPointer<CGradient> gradient);
    const SharedPointer<CGradient>& getGradient() const { return gradient; }
    // A null gradient leaves the highlighted plate unfilled.
    void setGradientHighlighted(SharedPointer<CGradient> gradient);
    const SharedPointer<CGradient>& getGradientHighlighted() const { return gradientHighlighted; }
    void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }
    void setFrameColorHighlighted(const CColor& color);
    const CColor& getFrameColorHighlighted() const { return frameColorHighlighted; }
    void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    // The radius also insets the title horizontally by half its value.
    void setRoundRadius(CCoord radius);
    CCoord getRoundRadius() const { return roundRadius; }
    void setTextAlignment(CHoriTxtAlign align);
    CHoriTxtAlign getTextAlignment() const { return textAlignment; }

    // Highlighted when the value is at max, or while a kick button is pressed.
    bool isHighlighted() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    // Redraws only when the state changes.
    void setPressed(bool state);

    std::string title;
    Style style;
    CFontRef font = kSystemFont;
    CColor textColor = kBlackCColor;
    CColor textColorHighlighted = kWhiteCColor;
    SharedPointer<CGradient> gradient;
    SharedPointer<CGradient> gradientHighlighted;
    CColor frameColor = kBlackCColor;
    CColor frameColorHighlighted = kBlackCColor;
    CCoord frameWidth = 1.;
    CCoord roundRadius = 6.;
    CHoriTxtAlign textAlignment = kCenterText;
    // The value at the press, which decides the toggle target and whether moving back inside shows
    // as pressed.
    float valueBeforePress = 0.f;
    // True from a left press until release or cancel; the move, up and cancel handlers ignore
    // events otherwise.
    bool tracking = false;
    // Set while the pointer is held inside, and one of the two conditions for the highlight.
    bool pressed = false;
};

} // namespace VSTGUI
