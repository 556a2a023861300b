/*
 * Declares CSegmentButton: its layout style, selection mode, the segment record, and the
 * appearance setters that redraw on change.
 */
#pragma once

#include "gui/lib/color.h"
#include "gui/lib/controls/control.h"
#include "gui/lib/draw_context.h"
#include "gui/lib/font_desc.h"
#include "gui/lib/gradient.h"

#include <string>
#include <vector>

namespace VSTGUI
{

// A row (or column) of segments of which one is selected. The value is the
// selected index spread over [min, max]: normalized index / (segments - 1).
class CSegmentButton : public CControl
{
public:
    // Chooses the axis the segments are split along and the arrow keys that move the selection:
    // Left/Right or Up/Down.
    enum class Style
    {
        kHorizontal,
        kVertical,
    };
    // kSingleToggle makes a press on the already selected segment move on to the next one.
    enum class SelectionMode
    {
        kSingle,
        kSingleToggle,
    };
    // A segment carries only the text drawn in its rect.
    struct Segment
    {
        std::string name;
    };

    explicit CSegmentButton(const CRect& size, IControlListener* listener = nullptr,
                            int32_t tag = -1);

    // The default -1, or any out-of-range index, appends the segment.
    void addSegment(Segment segment, int32_t index = -1);
    void removeAllSegments();
    uint32_t getSegmentCount() const { return static_cast<uint32_t>(segments.size()); }
    const std::vector<Segment>& getSegments() const { return segments; }
    // Ignored with fewer than two segments or for an out-of-range index.
    void setSelectedSegment(uint32_t index);
    // Returns 0 when there are no segments.
    uint32_t getSelectedSegment() const;

    void setStyle(Style style);
    Style getStyle() const { return style; }
    // Does not redraw; it only affects the next select.
    void setSelectionMode(SelectionMode mode) { selectionMode = mode; }
    SelectionMode getSelectionMode() const { return selectionMode; }
    void setFont(CFontRef font);
    const CFontRef& getFont() const { return font; }
    void setTextColor(const CColor& color);
    const CColor& getTextColor() const { return textColor; }
    void setTextColorHighlighted(const CColor& color);
    const CColor& getTextColorHighlighted() const { return textColorHighlighted; }
    void setTextAlignment(CHoriTxtAlign align);
    void setGradient(SharedPointer<CGradient> gradient);
    void setGradientHighlighted(SharedPointer<CGradient> gradient);
    void setFrameColor(const CColor& color);
    void setFrameWidth(CCoord width);
    void setRoundRadius(CCoord radius);

    // The segment at where (parent coordinates), or the segment count when none.
    uint32_t segmentAt(const CPoint& where) const;
    // The index-th equal slice of size along the style's axis, or an empty rect when there are no
    // segments.
    CRect segmentRect(uint32_t index) const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    // The single path by which mouse and keyboard change the selection.
    void select(uint32_t index);

    std::vector<Segment> segments;
    Style style = Style::kHorizontal;
    SelectionMode selectionMode = SelectionMode::kSingle;
    CFontRef font = kNormalFont;
    CColor textColor = kBlackCColor;
    CColor textColorHighlighted = kWhiteCColor;
    CHoriTxtAlign textAlignment = kCenterText;
    SharedPointer<CGradient> gradient;
    SharedPointer<CGradient> gradientHighlighted;
    CColor frameColor = kBlackCColor;
    CCoord frameWidth = 1.;
    // Rounds the plate and frame corners only; segment highlights stay square.
    CCoord roundRadius = 5.;
};

} // namespace VSTGUI
