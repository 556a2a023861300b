/*
 * Lays out a container's children in a single stack. layoutViews walks them in index order, places
 * each one after the previous one plus spacing inside the margins, and aligns it across the stack
 * by the layout style. Each setter, resize, attach and child size change reruns the layout, and
 * contentSize reports the size the stack needs.
 */
#include "gui/lib/row_column_view.h"

#include "gui/lib/assign_if_changed.h"

#include <algorithm>

namespace VSTGUI
{

CRowColumnView::CRowColumnView(const CRect& size, Style style, LayoutStyle layoutStyle,
                               CCoord spacing, const CRect& margin)
    : CViewContainer(size)
    , style(style)
    , layoutStyle(layoutStyle)
    , spacing(spacing)
    , margin(margin)
{
    setTransparency(true);
}

void CRowColumnView::setStyle(Style value)
{
    if (assignIfChanged(style, value)) layoutViews();
}

void CRowColumnView::setLayoutStyle(LayoutStyle value)
{
    if (assignIfChanged(layoutStyle, value)) layoutViews();
}

void CRowColumnView::setSpacing(CCoord value)
{
    if (assignIfChanged(spacing, value)) layoutViews();
}

void CRowColumnView::setMargin(const CRect& value)
{
    if (assignIfChanged(margin, value)) layoutViews();
}

void CRowColumnView::setHideClippedSubviews(bool state)
{
    if (assignIfChanged(hideClipped, state)) layoutViews();
}

CPoint CRowColumnView::contentSize() const
{
    CCoord along = 0.;
    CCoord across = 0.;
    uint32_t count = 0;
    forEachChild(
        [&](CView* child)
        {
            const CPoint s = child->getViewSize().getSize();
            along += style == kRowStyle ? s.y : s.x;
            across = std::max(across, style == kRowStyle ? s.x : s.y);
            ++count;
        });
    // Example: in row style, children of 50x10, 40x20 and 60x30 with spacing 5 and margins of 2
    // give along 60 + 10 = 70 and across 60, so the result is 64 by 74.
    if (count > 1) along += spacing * (count - 1);
    return style == kRowStyle
               ? CPoint(across + margin.left + margin.right, along + margin.top + margin.bottom)
               : CPoint(along + margin.left + margin.right, across + margin.top + margin.bottom);
}

void CRowColumnView::layoutViews()
{
    // Setting a child's size below notifies this container through onChildViewSizeChanged, which
    // calls back here. The flag turns that nested call into a no-op.
    if (layingOut) return;
    layingOut = true;
    const bool rows = style == kRowStyle;
    // The inner area is in the container's own coordinates, starting at the margins rather than at
    // the container's position.
    const CRect inner(margin.left, margin.top, getWidth() - margin.right,
                      getHeight() - margin.bottom);
    const CCoord acrossSpace = rows ? inner.getWidth() : inner.getHeight();
    CCoord position = rows ? inner.top : inner.left;
    for (uint32_t i = 0; i < getNbViews(); ++i)
    {
        CView* child = getView(i);
        CRect r = child->getViewSize();
        const CCoord along = rows ? r.getHeight() : r.getWidth();
        CCoord across = rows ? r.getWidth() : r.getHeight();
        if (layoutStyle == kStretchEqualy) across = acrossSpace;
        CCoord offset = 0.;
        // Example: with 100 units across and a child 40 across, right/bottom alignment offsets it
        // by 60 and centring by 30. Stretching leaves the offset at 0.
        if (layoutStyle == kRightBottomEqualy)
            offset = acrossSpace - across;
        else if (layoutStyle == kCenterEqualy)
            offset = (acrossSpace - across) / 2.;
        if (rows)
            r = CRect(inner.left + offset, position, inner.left + offset + across,
                      position + along);
        else
            r = CRect(position, inner.top + offset, position + along, inner.top + offset + across);
        child->setViewSize(r, true);
        // Clipped children are still resized and keep their slot, so later children do not move
        // up.
        if (hideClipped) child->setVisible(rows ? r.bottom <= getHeight() : r.right <= getWidth());
        position += along + spacing;
    }
    layingOut = false;
}

bool CRowColumnView::attached(CView* parent)
{
    if (!CViewContainer::attached(parent)) return false;
    layoutViews();
    return true;
}

void CRowColumnView::setViewSize(const CRect& rect, bool invalid)
{
    CViewContainer::setViewSize(rect, invalid);
    layoutViews();
}

void CRowColumnView::onChildViewSizeChanged(CView* /*child*/, const CRect& /*oldSize*/)
{
    layoutViews();
}

} // namespace VSTGUI
