/*
 * Keeps a list of owned entries and a value that is the index of the current one, and shows the
 * entries as a modal pop-up view inside the frame. Every addition or removal goes through
 * entriesChanged, which keeps the value's maximum at the last index and repaints. showPopup sizes
 * and places the list, hands it to the frame as its modal view, and records it in openPopup. The
 * pop-up reports back through popupClosed, which clears openPopup and commits a selectable choice.
 */
#include "gui/lib/controls/option_menu.h"

#include "gui/lib/controls/option_menu_popup.h"
#include "gui/lib/frame.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{
namespace
{

// Rows leave four units above and below the text.
constexpr CCoord kRowPadding = 8.;
// Room for the check mark column and the right margin, and an average glyph
// width as a share of the font size (the frame has no font metrics before it paints).
constexpr CCoord kPopupExtraWidth = 34.;
constexpr CCoord kAverageGlyphWidth = 0.6;

} // namespace

COptionMenu::COptionMenu(const CRect& size, IControlListener* listener, int32_t tag,
                         SharedPointer<CBitmap> background, int32_t style)
    : CParamDisplay(size, std::move(background), style)
{
    setListener(listener);
    setTag(tag);
    setWantsFocus(true);
    // An empty menu has a value range of zero.
    setMax(0.f);
}

COptionMenu::~COptionMenu()
{
    if (COptionMenuPopup* popupView = openPopup)
    {
        openPopup = nullptr;
        popupView->detachMenu();
        if (CFrame* frame = popupView->getFrame()) frame->setModalView(nullptr);
    }
}

CMenuItem* COptionMenu::addEntry(std::string title, int32_t index, int32_t itemFlags)
{
    auto item = std::make_unique<CMenuItem>(std::move(title), itemFlags);
    CMenuItem* added = item.get();
    // An index of -1, or any other index out of range, appends. For example, index 5 in a
    // three-entry list lands at index 3.
    if (index < 0 || index >= getNbEntries())
        items.push_back(std::move(item));
    else
        items.insert(items.begin() + index, std::move(item));
    entriesChanged();
    return added;
}

CMenuItem* COptionMenu::addSeparator(int32_t index)
{
    // A separator is an entry with an empty title, so it takes an index and counts toward the
    // value.
    return addEntry({}, index, CMenuItem::kSeparator);
}

bool COptionMenu::removeEntry(int32_t index)
{
    if (index < 0 || index >= getNbEntries()) return false;
    items.erase(items.begin() + index);
    entriesChanged();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    // This always reports success, even when the list was already empty.
    items.clear();
    entriesChanged();
    return true;
}

void COptionMenu::entriesChanged()
{
    // The value is an entry index, so the range follows the entries.
    setMax(static_cast<float>(std::max(getNbEntries() - 1, 0)));
    invalid();
}

CMenuItem* COptionMenu::getEntry(int32_t index) const
{
    // The bounds check makes getCurrent return null for an empty list or an out-of-range value.
    return index >= 0 && index < getNbEntries() ? items[static_cast<size_t>(index)].get() : nullptr;
}

bool COptionMenu::checkEntry(int32_t index, bool state)
{
    CMenuItem* item = getEntry(index);
    // Only separators are refused. Disabled and title entries can still carry a check.
    if (!item || item->isSeparator()) return false;
    item->setChecked(state);
    return true;
}

int32_t COptionMenu::nextSelectableEntry(int32_t from, int32_t direction) const
{
    const int32_t step = direction < 0 ? -1 : 1;
    // The scan starts one step past from, so from itself is never returned; a from of -1 with
    // direction 1 begins at 0. The scan does not wrap around.
    for (int32_t i = from + step; i >= 0 && i < getNbEntries(); i += step)
        if (items[static_cast<size_t>(i)]->isSelectable()) return i;
    return -1;
}

bool COptionMenu::setCurrent(int32_t index)
{
    if (!getEntry(index)) return false;
    // This sets the value without an edit and without valueChanged.
    setValue(static_cast<float>(index));
    return true;
}

int32_t COptionMenu::getCurrentIndex() const
{
    // The value is rounded to the nearest index, so 1.6 reads as entry 2.
    return static_cast<int32_t>(std::lround(getValue()));
}

bool COptionMenu::popup()
{
    return showPopup(std::nullopt);
}

bool COptionMenu::showPopup(std::optional<CPoint> pressAt)
{
    CFrame* frame = getFrame();
    // A modal view of any kind, including another menu's list, blocks opening.
    if (!frame || items.empty() || openPopup || frame->getModalView()) return false;
    // Each row is the font size plus 8 and at least 16 tall, so a 12-point font gives 20.
    const CCoord rowHeight = std::max<CCoord>(16., getFont()->getSize() + kRowPadding);
    size_t longest = 0;
    for (const auto& item : items)
        longest = std::max(longest, item->getTitle().size());
    // A longest title of 10 characters at 12 points gives 10 × 12 × 0.6 + 34 = 106, unless the
    // control itself is wider.
    const CCoord width = std::max(
        size.getWidth(), longest * getFont()->getSize() * kAverageGlyphWidth + kPopupExtraWidth);
    const CCoord height = rowHeight * getNbEntries();

    // Below the menu when it fits, else above it, always inside the frame.
    const CRect bounds = frame->getUnitSize();
    CPoint origin = size.getTopLeft();
    localToFrame(origin);
    CRect list(origin.x, origin.y + size.getHeight(), origin.x + width,
               origin.y + size.getHeight() + height);
    // The list flips above the control only when it overflows below and fits above. Otherwise the
    // shifts that follow pull it back in.
    if (list.bottom > bounds.bottom && origin.y - height >= bounds.top)
        list.offset(0., -(height + size.getHeight()));
    // The right and bottom edges are pulled in first and the left and top edges last, so a list
    // larger than the frame keeps its top-left corner visible.
    list.offset(std::min(0., bounds.right - list.right), std::min(0., bounds.bottom - list.bottom));
    list.offset(std::max(0., bounds.left - list.left), std::max(0., bounds.top - list.top));

    // openPopup is a plain pointer. If the frame refuses the view, it is deleted here.
    auto* view = new COptionMenuPopup(*this, list, rowHeight, pressAt);
    if (!frame->setModalView(view))
    {
        delete view;
        return false;
    }
    openPopup = view;
    return true;
}

void COptionMenu::popupClosed(int32_t chosenIndex)
{
    openPopup = nullptr;
    const CMenuItem* item = getEntry(chosenIndex);
    // A choice of -1, or of an entry that cannot be chosen, leaves the value alone and notifies no
    // one.
    if (!item || !item->isSelectable()) return;
    // Choosing the entry already shown is still a choice the listener hears.
    beginEdit();
    setValue(static_cast<float>(chosenIndex));
    valueChanged();
    endEdit();
}

void COptionMenu::draw(CDrawContext* context)
{
    if (getStyle() & kNoDrawStyle) return;
    drawPlate(*context);
    if (getStyle() & kNoTextStyle) return;
    // When the current entry is a separator, the plate is drawn with no text.
    if (const CMenuItem* item = getCurrent(); item && !item->isSeparator())
        drawText(*context, item->getTitle());
}

CMouseEventResult COptionMenu::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    CPoint pressAt = where;
    // The press point is passed in frame coordinates, so the pop-up can tell a click-and-release
    // from a press-drag-release.
    showPopup(localToFrame(pressAt));
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t COptionMenu::onKeyDown(VstKeyCode& keyCode)
{
    if (keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_ENTER || keyCode.virt == VKEY_SPACE)
        return popup() ? 1 : -1;
    return -1;
}

bool COptionMenu::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& axis,
                          const float& distance, const CButtonState& /*buttons*/)
{
    // Horizontal and zero-distance wheel events are not consumed.
    if (axis != CMouseWheelAxis::Vertical || distance == 0.f) return false;
    // Wheel up goes to the entry above.
    const int32_t next = nextSelectableEntry(getCurrentIndex(), distance > 0.f ? -1 : 1);
    // At either end of the list the wheel is consumed without a change, because the search does
    // not wrap.
    if (next < 0) return true;
    beginEdit();
    setValue(static_cast<float>(next));
    valueChanged();
    endEdit();
    return true;
}

} // namespace VSTGUI
