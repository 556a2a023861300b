/*
 * Keeps a list of named segments and maps the control's normalized value to the selected index as
 * round(normalized × (count − 1)). Segments split size evenly along the style's axis, and
 * segmentAt hit-tests them in order. Both mouse presses and arrow keys go through select. select
 * wraps the change in beginEdit/endEdit and calls valueChanged only when the value actually moves.
 * draw paints the plate gradient, then the highlighted segment's gradient and every segment name,
 * then the frame.
 */
#include "gui/lib/controls/segment_button.h"

#include "gui/lib/assign_if_changed.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

CSegmentButton::CSegmentButton(const CRect& size, IControlListener* listener, int32_t tag)
    : CControl(size, listener, tag)
{
    setWantsFocus(true);
}

void CSegmentButton::addSegment(Segment segment, int32_t index)
{
    // A negative or past-the-end index appends: index 5 with three segments adds a fourth at the
    // end.
    if (index < 0 || static_cast<size_t>(index) >= segments.size())
        segments.push_back(std::move(segment));
    else
        segments.insert(segments.begin() + index, std::move(segment));
    invalid();
}

void CSegmentButton::removeAllSegments()
{
    segments.clear();
    invalid();
}

uint32_t CSegmentButton::getSelectedSegment() const
{
    // With no segments this returns 0, the same as selecting the first segment.
    if (segments.empty()) return 0;
    const float last = static_cast<float>(segments.size() - 1);
    // With four segments, a normalized value of 0.5 gives 0.5 × 3 = 1.5, which lround makes 2.
    return static_cast<uint32_t>(std::lround(getValueNormalized() * last));
}

void CSegmentButton::setSelectedSegment(uint32_t index)
{
    // With fewer than two segments the divisor would be zero, so the call does nothing.
    // Out-of-range indexes are ignored too. With three segments, index 1 sets 0.5.
    if (segments.size() < 2 || index >= segments.size()) return;
    setValueNormalized(static_cast<float>(index) / static_cast<float>(segments.size() - 1));
}

void CSegmentButton::setStyle(Style value)
{
    if (assignIfChanged(style, value)) invalid();
}

void CSegmentButton::setFont(CFontRef value)
{
    // A null font falls back to kNormalFont.
    if (assignIfChanged(font, value ? std::move(value) : kNormalFont)) invalid();
}

void CSegmentButton::setTextColor(const CColor& color)
{
    if (assignIfChanged(textColor, color)) invalid();
}

void CSegmentButton::setTextColorHighlighted(const CColor& color)
{
    if (assignIfChanged(textColorHighlighted, color)) invalid();
}

void CSegmentButton::setTextAlignment(CHoriTxtAlign align)
{
    if (assignIfChanged(textAlignment, align)) invalid();
}

void CSegmentButton::setGradient(SharedPointer<CGradient> value)
{
    if (assignIfChanged(gradient, std::move(value))) invalid();
}

void CSegmentButton::setGradientHighlighted(SharedPointer<CGradient> value)
{
    if (assignIfChanged(gradientHighlighted, std::move(value))) invalid();
}

void CSegmentButton::setFrameColor(const CColor& color)
{
    if (assignIfChanged(frameColor, color)) invalid();
}

void CSegmentButton::setFrameWidth(CCoord width)
{
    if (assignIfChanged(frameWidth, width)) invalid();
}

void CSegmentButton::setRoundRadius(CCoord radius)
{
    if (assignIfChanged(roundRadius, radius)) invalid();
}

CRect CSegmentButton::segmentRect(uint32_t index) const
{
    // With no segments the result is an empty rect.
    if (segments.empty()) return {};
    const auto count = static_cast<CCoord>(segments.size());
    CRect r = size;
    if (style == Style::kHorizontal)
    {
        // Width is split evenly: 300 wide with 3 segments gives 100 each, so segment 2 spans
        // left+200 to left+300.
        const CCoord w = size.getWidth() / count;
        r.left = size.left + w * index;
        r.right = r.left + w;
    }
    else
    {
        const CCoord h = size.getHeight() / count;
        r.top = size.top + h * index;
        r.bottom = r.top + h;
    }
    return r;
}

uint32_t CSegmentButton::segmentAt(const CPoint& where) const
{
    // Segments are tested in order, so where rects share an edge the lower index wins.
    for (uint32_t i = 0; i < segments.size(); ++i)
        if (segmentRect(i).pointInside(where)) return i;
    // Returning the count means no segment was hit.
    return getSegmentCount();
}

void CSegmentButton::draw(CDrawContext* context)
{
    CRect plate = size;
    // Half a frame inset keeps the stroked frame inside size and lets the gradient fill sit under
    // it.
    plate.inset(frameWidth / 2., frameWidth / 2.);
    if (gradient)
        context->fillLinearGradient(plate, *gradient, plate.getTopLeft(), plate.getBottomLeft(),
                                    roundRadius);
    const uint32_t selected = getSelectedSegment();
    context->setFont(font);
    for (uint32_t i = 0; i < segments.size(); ++i)
    {
        const CRect r = segmentRect(i);
        const bool on = i == selected;
        if (on && gradientHighlighted)
            context->fillLinearGradient(r, *gradientHighlighted, r.getTopLeft(), r.getBottomLeft(),
                                        0.);
        context->setFontColor(on ? textColorHighlighted : textColor);
        context->drawString(segments[i].name, r, textAlignment);
    }
    // The frame is skipped when its width is 0 or its color is fully transparent.
    if (frameWidth > 0. && frameColor.alpha > 0)
    {
        context->setFrameColor(frameColor);
        context->setLineWidth(frameWidth);
        context->drawRoundRect(plate, roundRadius, kDrawStroked);
    }
}

void CSegmentButton::select(uint32_t index)
{
    // This also rejects segmentAt's "none" result and any index when the list is empty, so a click
    // outside every segment changes nothing.
    if (index >= segments.size()) return;
    // In toggle mode, choosing the selected segment moves to the next one and wraps: with 3
    // segments, choosing selected segment 2 selects 0.
    if (selectionMode == SelectionMode::kSingleToggle && index == getSelectedSegment())
        index = (index + 1) % getSegmentCount();
    beginEdit();
    const float old = getValue();
    // setSelectedSegment ignores a single segment, so the value is set to normalized 0 directly.
    if (segments.size() == 1)
        setValueNormalized(0.f);
    else
        setSelectedSegment(index);
    if (getValue() != old) valueChanged();
    endEdit();
}

CMouseEventResult CSegmentButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    select(segmentAt(where));
    // Selection happens on the press, so no move or release tracking is needed.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t CSegmentButton::onKeyDown(VstKeyCode& keyCode)
{
    const bool horizontal = style == Style::kHorizontal;
    const uint32_t current = getSelectedSegment();
    if (keyCode.virt == (horizontal ? VKEY_LEFT : VKEY_UP))
    {
        // At the first segment nothing changes, but the key still counts as handled.
        if (current > 0) select(current - 1);
        return 1;
    }
    if (keyCode.virt == (horizontal ? VKEY_RIGHT : VKEY_DOWN))
    {
        // std::min holds the index at the last segment.
        select(std::min(current + 1, getSegmentCount() - 1));
        return 1;
    }
    // -1 reports the key as not handled.
    return -1;
}

} // namespace VSTGUI
