#pragma once

#include "gui/lib/view.h"

#include <cstdint>
#include <optional>

namespace VSTGUI
{

class COptionMenu;

// The open list of a COptionMenu, a modal view of the frame. The mouse
// highlights and chooses with a release over an entry; a press outside closes
// it; Up/Down/Home/End move, Return/Enter/Space choose, Escape closes.
// A list shifted to stay inside the frame may cover its menu: the release of
// the click that opened it chooses nothing unless the pointer was dragged.
class COptionMenuPopup : public CView
{
public:
    // openingPress: where (frame units) the press that opened the list was, if one did.
    COptionMenuPopup(COptionMenu& menu, const CRect& size, CCoord rowHeight,
                     std::optional<CPoint> openingPress = std::nullopt);
    // Closing the frame deletes an open list without a choice.
    ~COptionMenuPopup() override;

    int32_t getHighlighted() const { return highlighted; }
    // The entry index at where (frame units), -1 for none.
    int32_t entryAt(const CPoint& where) const;
    CRect rowRect(int32_t index) const;
    // The menu goes away before its pop-up closes.
    void detachMenu() { menu = nullptr; }

    void draw(CDrawContext* context) override;
    bool hitTest(const CPoint& where, const CButtonState& buttons = {}) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    void setHighlighted(int32_t index);
    void step(int32_t direction, int32_t from);
    void close(int32_t chosen);

    COptionMenu* menu;
    CCoord rowHeight;
    int32_t highlighted = -1;
    bool pressedInside = false;
    // Cleared once the pointer drags away from it or the opening press is released.
    std::optional<CPoint> openingPress;
};

} // namespace VSTGUI
