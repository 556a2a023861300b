/*
 * Draws a menu's entries as rows of a modal list and turns pointer and key input into a choice. At
 * open, the menu's current entry is highlighted if it can be chosen, otherwise the first
 * selectable one. Moves, presses and arrow keys then shift the highlight, and a release on a
 * selectable row, or Return, closes the list with that index. Both close and the destructor report
 * to the menu through popupClosed only while menu is still set, and each clears menu first, so the
 * menu hears about the end once. openingPress lets a press that opened the list be dragged onto a
 * row and released to choose it.
 */
#include "gui/lib/controls/option_menu_popup.h"

#include "gui/lib/controls/option_menu.h"
#include "gui/lib/draw_context.h"
#include "gui/lib/frame.h"

#include <cmath>

namespace VSTGUI
{
namespace
{

constexpr CCoord kCheckColumn = 18.;
// How far the pointer moves from the opening press before its release is a choice: a
// hand's tremble during a click stays within it.
constexpr CCoord kDragDistance = 4.;
constexpr CColor kListBackground{0x1e, 0x1e, 0x1e, 0xf4};
constexpr CColor kListText{0xe6, 0xe6, 0xe6, 0xff};
constexpr CColor kListDisabled{0x80, 0x80, 0x80, 0xff};
constexpr CColor kHighlight{0xff, 0xa5, 0x55, 0xff};
constexpr CColor kHighlightText{0x1e, 0x1e, 0x1e, 0xff};
constexpr CColor kListFrame{0x50, 0x50, 0x50, 0xff};

} // namespace

COptionMenuPopup::COptionMenuPopup(COptionMenu& menu, const CRect& size, CCoord rowHeight,
                                   std::optional<CPoint> openingPress)
    : CView(size)
    , menu(&menu)
    , rowHeight(rowHeight)
    , openingPress(openingPress)
{
    const int32_t current = menu.getCurrentIndex();
    const CMenuItem* item = menu.getEntry(current);
    // When no entry can be chosen, the highlight is -1.
    highlighted = item && item->isSelectable() ? current : menu.nextSelectableEntry(-1, 1);
}

COptionMenuPopup::~COptionMenuPopup()
{
    // This reports -1 only when close has not already reported.
    if (COptionMenu* owner = menu)
    {
        menu = nullptr;
        owner->popupClosed(-1);
    }
}

CRect COptionMenuPopup::rowRect(int32_t index) const
{
    // With a row height of 20, row 2 spans from top + 40 to top + 60.
    return {size.left, size.top + rowHeight * index, size.right,
            size.top + rowHeight * (index + 1)};
}

int32_t COptionMenuPopup::entryAt(const CPoint& where) const
{
    if (!menu || !size.pointInside(where)) return -1;
    const auto index = static_cast<int32_t>((where.y - size.top) / rowHeight);
    // This rejects rows past the last entry, which the list's area can still contain if entries
    // change while it is open.
    return index < menu->getNbEntries() ? index : -1;
}

void COptionMenuPopup::setHighlighted(int32_t index)
{
    if (highlighted == index) return;
    // Only the old and new rows are repainted.
    if (highlighted >= 0) invalidRect(rowRect(highlighted));
    highlighted = index;
    if (highlighted >= 0) invalidRect(rowRect(highlighted));
}

void COptionMenuPopup::draw(CDrawContext* context)
{
    context->setFillColor(kListBackground);
    context->drawRect(size, kDrawFilled);
    if (menu)
    {
        // With either check style, the menu's current index gets a tick in addition to the entries
        // that are checked individually.
        const bool checks =
            menu->getStyle() & (COptionMenu::kCheckStyle | COptionMenu::kMultipleCheckStyle);
        context->setFont(menu->getFont());
        for (int32_t i = 0; i < menu->getNbEntries(); ++i)
        {
            const CMenuItem& item = *menu->getEntry(i);
            const CRect row = rowRect(i);
            if (item.isSeparator())
            {
                const CCoord y = row.getCenter().y;
                context->setFrameColor(kListFrame);
                context->setLineWidth(1.);
                // A separator is drawn as a line across its row's middle, inset 4 units at each
                // end.
                context->drawLine({row.left + 4., y}, {row.right - 4., y});
                continue;
            }
            const bool lit = i == highlighted;
            if (lit)
            {
                context->setFillColor(kHighlight);
                context->drawRect(row, kDrawFilled);
            }
            const CColor text =
                lit ? kHighlightText : (item.isEnabled() ? kListText : kListDisabled);
            const bool checked = item.isChecked() || (checks && i == menu->getCurrentIndex());
            if (checked)
            {
                // A tick drawn as two strokes: fonts need not carry the glyph.
                const CPoint c(row.left + kCheckColumn / 2., row.getCenter().y);
                context->setFrameColor(text);
                context->setLineWidth(1.5);
                context->drawLine({c.x - 4., c.y}, {c.x - 1., c.y + 3.});
                context->drawLine({c.x - 1., c.y + 3.}, {c.x + 4., c.y - 4.});
            }
            context->setFontColor(text);
            const CRect textRect(row.left + kCheckColumn, row.top, row.right - 4., row.bottom);
            context->drawString(item.getTitle(), textRect, kLeftText);
        }
    }
    context->setFrameColor(kListFrame);
    context->setLineWidth(1.);
    // The half-unit inset puts a one-unit stroke inside the list's bounds.
    context->drawRect(CRect(size).inset(0.5, 0.5), kDrawStroked);
}

bool COptionMenuPopup::hitTest(const CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    // Modal: a press anywhere reaches the list, which closes on one outside it.
    return true;
}

CMouseEventResult COptionMenuPopup::onMouseDown(CPoint& where, const CButtonState& /*buttons*/)
{
    // A press outside the list closes it with no choice and does not reach the views below.
    if (!size.pointInside(where))
    {
        close(-1);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // After any press inside, the next release is no longer treated as the release of the opening
    // click.
    pressedInside = true;
    const int32_t index = entryAt(where);
    const CMenuItem* item = menu ? menu->getEntry(index) : nullptr;
    // Pressing a row that cannot be chosen clears the highlight.
    setHighlighted(item && item->isSelectable() ? index : -1);
    return kMouseEventHandled;
}

CMouseEventResult COptionMenuPopup::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/)
{
    // Moving more than 4 units along either axis ends the opening click. For example, a press at
    // (10, 10) followed by a move to (15, 11) clears it.
    if (openingPress && (std::abs(where.x - openingPress->x) > kDragDistance ||
                         std::abs(where.y - openingPress->y) > kDragDistance))
        openingPress.reset();
    const int32_t index = entryAt(where);
    const CMenuItem* item = menu ? menu->getEntry(index) : nullptr;
    // Over a row that cannot be chosen the highlight clears, but outside the list it keeps its
    // last row.
    if (item && item->isSelectable())
        setHighlighted(index);
    else if (size.pointInside(where))
        setHighlighted(-1);
    return kMouseEventHandled;
}

CMouseEventResult COptionMenuPopup::onMouseUp(CPoint& where, const CButtonState& /*buttons*/)
{
    const bool openingClick = openingPress && !pressedInside;
    openingPress.reset();
    // Releasing the opening press near where it started leaves the list open for a second click.
    if (openingClick) return kMouseEventHandled;
    const int32_t index = entryAt(where);
    const CMenuItem* item = menu ? menu->getEntry(index) : nullptr;
    // A release outside the list, or over a row that cannot be chosen, keeps the list open.
    if (item && item->isSelectable()) close(index);
    return kMouseEventHandled;
}

void COptionMenuPopup::step(int32_t direction, int32_t from)
{
    if (!menu) return;
    const int32_t next = menu->nextSelectableEntry(from, direction);
    if (next >= 0) setHighlighted(next);
}

int32_t COptionMenuPopup::onKeyDown(VstKeyCode& keyCode)
{
    switch (keyCode.virt)
    {
    case VKEY_UP:
        // With no highlight, Up starts past the end, so it lands on the last selectable row.
        step(-1, highlighted < 0 ? (menu ? menu->getNbEntries() : 0) : highlighted);
        break;
    case VKEY_DOWN:
        step(1, highlighted);
        break;
    case VKEY_HOME:
        // Home scans from -1, End from past the end. Neither wraps, so at the ends the highlight
        // stays where it is.
        step(1, -1);
        break;
    case VKEY_END:
        step(-1, menu ? menu->getNbEntries() : 0);
        break;
    case VKEY_RETURN:
    case VKEY_ENTER:
    case VKEY_SPACE:
        // Return with nothing highlighted does nothing, but the key is still consumed.
        if (highlighted >= 0) close(highlighted);
        break;
    case VKEY_ESCAPE:
        close(-1);
        break;
    default:
        break;
    }
    // Modal: no key leaks to the views below while the list is open.
    return 1;
}

void COptionMenuPopup::close(int32_t chosen)
{
    // The frame is read while this view is still attached. menu is cleared before popupClosed, so
    // the destructor will not report a second time.
    COptionMenu* owner = menu;
    CFrame* frame = getFrame();
    menu = nullptr;
    if (owner) owner->popupClosed(chosen);
    // Last: this view may be deleted here when no event is being dispatched.
    if (frame && frame->getModalView() == this) frame->setModalView(nullptr);
}

} // namespace VSTGUI
