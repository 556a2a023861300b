#pragma once

#include "gui/lib/controls/menu_item.h"
#include "gui/lib/controls/param_display.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VSTGUI
{

class COptionMenuPopup;

// A menu button whose value is the index of its chosen entry (separators
// counted; the range follows the entries). A click, Space or Return opens the entries as a pop-up
// drawn inside the frame; choosing one sets the value within one edit.
class COptionMenu : public CParamDisplay
{
public:
    // Style bits beside CParamDisplay's: mark the current entry in the pop-up.
    static constexpr int32_t kCheckStyle = 1 << 11;
    static constexpr int32_t kMultipleCheckStyle = 1 << 12;

    COptionMenu(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                SharedPointer<CBitmap> background = nullptr, int32_t style = 0);
    ~COptionMenu() override;

    // index -1 appends.
    CMenuItem* addEntry(std::string title, int32_t index = -1,
                        int32_t itemFlags = CMenuItem::kNoFlags);
    CMenuItem* addSeparator(int32_t index = -1);
    bool removeEntry(int32_t index);
    bool removeAllEntry();
    int32_t getNbEntries() const { return static_cast<int32_t>(items.size()); }
    CMenuItem* getEntry(int32_t index) const;
    bool checkEntry(int32_t index, bool state);

    // The first entry that can be chosen after from (before it for direction < 0), or -1.
    int32_t nextSelectableEntry(int32_t from, int32_t direction) const;

    bool setCurrent(int32_t index);
    int32_t getCurrentIndex() const;
    CMenuItem* getCurrent() const { return getEntry(getCurrentIndex()); }

    // Opens the pop-up in the frame; false when detached, empty or already open.
    bool popup();
    bool isPopupOpen() const { return openPopup != nullptr; }
    // Called by the pop-up: index -1 when it closed without a choice.
    void popupClosed(int32_t chosenIndex);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

private:
    // pressAt: the frame point of the press that opens the list, if a press does.
    bool showPopup(std::optional<CPoint> pressAt);
    void entriesChanged();

    std::vector<std::unique_ptr<CMenuItem>> items;
    COptionMenuPopup* openPopup = nullptr;
};

} // namespace VSTGUI
