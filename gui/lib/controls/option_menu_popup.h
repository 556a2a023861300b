#pragma once

#include "gui/lib/view.h"

#include <cstdint>

namespace VSTGUI
{

class COptionMenu;

// The open list of a COptionMenu, a modal view of the frame. The mouse
// highlights and chooses with a release over an entry; a press outside closes
// it; Up/Down/Home/End move, Return/Enter/Space choose, Escape closes.
class COptionMenuPopup : public CView
{
public:
    COptionMenuPopup(COptionMenu& menu, const CRect& size, CCoord rowHeight);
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
};

} // namespace VSTGUI
