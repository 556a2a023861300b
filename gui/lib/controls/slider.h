/*
 * Declares CSlider: its orientation and anchor bits, its draw-style bits, its three mouse modes,
 * and the drag state shared by the mouse handlers.
 */
#pragma once

#include "gui/lib/color.h"
#include "gui/lib/controls/control.h"

namespace VSTGUI
{

// A linear control drawn as a bar (or a handle bitmap over a background).
// With kDrawValueFromCenter the bar grows from the middle to the value.
class CSlider : public CControl
{
public:
    // horizontal() and inverted() test only kVertical, kRight and kTop.
    enum Style : int32_t
    {
        kHorizontal = 1 << 0,
        kVertical = 1 << 1,
        kLeft = 1 << 2,
        kRight = 1 << 3,
        kTop = 1 << 4,
        kBottom = 1 << 5,
    };
    // Drawing bits: kDrawValueFromCenter changes where the bar starts, and kDrawInverted flips the
    // direction on top of the anchor.
    enum DrawStyle : int32_t
    {
        kDrawFrame = 1 << 0,
        kDrawBack = 1 << 1,
        kDrawValue = 1 << 2,
        kDrawValueFromCenter = 1 << 3,
        kDrawInverted = 1 << 4,
    };
    // Touch and free-click jump to the pointer on the press and follow it. Relative touch moves by
    // the pointer delta.
    enum class Mode
    {
        kTouchMode,
        kRelativeTouchMode,
        kFreeClickMode,
    };

    // The default is a horizontal slider whose values grow rightward.
    CSlider(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
            SharedPointer<CBitmap> handle = nullptr, SharedPointer<CBitmap> background = nullptr,
            int32_t style = kHorizontal | kLeft);

    void setStyle(int32_t style);
    int32_t getStyle() const { return style; }
    void setDrawStyle(int32_t style);
    int32_t getDrawStyle() const { return drawStyle; }
    // Does not redraw; it affects the next press and drag.
    void setSliderMode(Mode value) { mode = value; }
    Mode getSliderMode() const { return mode; }
    void setBackColor(const CColor& color);
    const CColor& getBackColor() const { return backColor; }
    void setValueColor(const CColor& color);
    const CColor& getValueColor() const { return valueColor; }
    void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }
    void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    // Shift divides the mouse motion by this for fine steps.
    void setZoomFactor(float factor) { zoomFactor = factor > 0.f ? factor : 1.f; }
    float getZoomFactor() const { return zoomFactor; }
    void setHandle(SharedPointer<CBitmap> bitmap);

    // The bar that shows the current value, in parent coordinates.
    CRect valueRect() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;

private:
    // Any style without kVertical counts as horizontal, and kVertical wins when both axis bits are
    // set.
    bool horizontal() const { return !(style & kVertical); }
    bool inverted() const;
    // Returns 0 to 1, clamped and adjusted for inversion.
    float positionToNormalized(const CPoint& where) const;

    SharedPointer<CBitmap> handle;
    int32_t style;
    // By default the frame, the back fill and the value bar are drawn.
    int32_t drawStyle = kDrawFrame | kDrawBack | kDrawValue;
    Mode mode = Mode::kFreeClickMode;
    CColor backColor = kBlackCColor;
    CColor valueColor = kWhiteCColor;
    CColor frameColor = kGreyCColor;
    CCoord frameWidth = 1.;
    // A factor of 10 makes a Shift-drag move one tenth as far.
    float zoomFactor = 10.f;
    // True from an accepted press until release or cancel; the move, up and cancel handlers do
    // nothing otherwise.
    bool dragging = false;
    // The previous pointer position, used for relative deltas.
    CPoint lastPoint;
    float oldValue = 0.f;
};

} // namespace VSTGUI
