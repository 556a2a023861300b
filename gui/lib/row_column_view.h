#pragma once

#include "gui/lib/view_container.h"

namespace VSTGUI
{

// Stacks its children one below the other (row style) or side by side (column
// style), with spacing between them and a margin around, and stacks them again
// whenever a child changes size or one is added or removed.
class CRowColumnView : public CViewContainer
{
public:
    enum Style
    {
        kRowStyle = 0,
        kColumnStyle,
    };
    // Placement across the stacking direction.
    enum LayoutStyle
    {
        kLeftTopEqualy = 0,
        kRightBottomEqualy,
        kCenterEqualy,
        kStretchEqualy,
    };

    CRowColumnView(const CRect& size, Style style = kRowStyle,
                   LayoutStyle layoutStyle = kLeftTopEqualy, CCoord spacing = 0.,
                   const CRect& margin = {});

    void setStyle(Style style);
    Style getStyle() const { return style; }
    void setLayoutStyle(LayoutStyle style);
    LayoutStyle getLayoutStyle() const { return layoutStyle; }
    void setSpacing(CCoord spacing);
    CCoord getSpacing() const { return spacing; }
    // left, top, right and bottom are the four margins.
    void setMargin(const CRect& margin);
    const CRect& getMargin() const { return margin; }
    // Hides children that end outside the container's area.
    void setHideClippedSubviews(bool state);
    bool getHideClippedSubviews() const { return hideClipped; }

    void layoutViews();
    // The size that holds every child with spacing and margins.
    CPoint contentSize() const;

    bool attached(CView* parent) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;
    void onChildViewSizeChanged(CView* child, const CRect& oldSize) override;

private:
    Style style;
    LayoutStyle layoutStyle;
    CCoord spacing;
    CRect margin;
    bool hideClipped = false;
    bool layingOut = false;
};

} // namespace VSTGUI
