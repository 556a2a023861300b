#include "recording_listener.h"

#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/option_menu_popup.h"
#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"

#include <gtest/gtest.h>

#include <memory>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// Entries: 0 "100%", 1 "125%", 2 separator, 3 "disabled", 4 "200%".
struct MenuRig
{
    MenuRig()
    {
        menu = new COptionMenu(CRect(20, 20, 84, 44), &listener, 5);
        menu->setStyle(COptionMenu::kCheckStyle);
        menu->addEntry("100%");
        menu->addEntry("125%");
        menu->addSeparator();
        menu->addEntry("disabled", -1, CMenuItem::kDisabled);
        menu->addEntry("200%");
        frame.addView(menu);
    }
    COptionMenuPopup* popup() const
    {
        return dynamic_cast<COptionMenuPopup*>(frame.getModalView());
    }
    CPoint rowCentre(int32_t index) const { return popup()->rowRect(index).getCenter(); }
    bool key(uint8_t virt)
    {
        VstKeyCode code;
        code.virt = virt;
        return frame.platformOnKeyDown(code);
    }

    RecordingListener listener;
    CFrame frame{CRect(0, 0, 300, 300)};
    COptionMenu* menu;
};

TEST(COptionMenuPopup, ClickOpensAnOverlayBelowTheMenuAndAClickChooses)
{
    MenuRig rig;
    EXPECT_EQ(rig.menu->getMax(), 4.f) << "the range follows the entries";
    rig.frame.platformOnMouseDown({30, 30}, kLButton);
    rig.frame.platformOnMouseUp({30, 30}, kLButton);
    ASSERT_NE(rig.popup(), nullptr);
    EXPECT_EQ(rig.popup()->getViewSize().top, 44.) << "opens under the menu, inside the frame";
    EXPECT_TRUE(rig.listener.events.empty()) << "opening is no choice";

    // Disabled entries and separators ignore the click and keep the list open.
    rig.frame.platformOnMouseDown(rig.rowCentre(3), kLButton);
    rig.frame.platformOnMouseUp(rig.rowCentre(3), kLButton);
    ASSERT_NE(rig.popup(), nullptr);

    rig.frame.platformOnMouseDown(rig.rowCentre(4), kLButton);
    rig.frame.platformOnMouseUp(rig.rowCentre(4), kLButton);
    EXPECT_EQ(rig.popup(), nullptr);
    EXPECT_EQ(rig.menu->getValue(), 4.f);
    EXPECT_EQ(rig.listener.events, (std::vector<std::string>{"begin", "value", "end"}));
}

TEST(COptionMenuPopup, PressDragReleaseChoosesAndAPressOutsideCloses)
{
    MenuRig rig;
    rig.frame.platformOnMouseDown({30, 30}, kLButton);
    const CPoint target = rig.rowCentre(1);
    rig.frame.platformOnMouseMoved(target, kLButton);
    EXPECT_EQ(rig.popup()->getHighlighted(), 1);
    rig.frame.platformOnMouseUp(target, kLButton);
    EXPECT_EQ(rig.menu->getValue(), 1.f);

    rig.frame.platformOnMouseDown({30, 30}, kLButton);
    rig.frame.platformOnMouseUp({30, 30}, kLButton);
    rig.frame.platformOnMouseDown({290, 290}, kLButton);
    EXPECT_EQ(rig.popup(), nullptr);
    EXPECT_EQ(rig.menu->getValue(), 1.f);
}

TEST(COptionMenuPopup, KeysMoveOverSelectableEntriesChooseAndCancel)
{
    MenuRig rig;
    rig.frame.setFocusView(rig.menu);
    EXPECT_TRUE(rig.key(VKEY_RETURN));
    ASSERT_NE(rig.popup(), nullptr);
    EXPECT_EQ(rig.popup()->getHighlighted(), 0) << "starts on the current entry";
    rig.key(VKEY_DOWN);
    rig.key(VKEY_DOWN); // skips the separator and the disabled entry
    EXPECT_EQ(rig.popup()->getHighlighted(), 4);
    rig.key(VKEY_DOWN); // stays on the last
    rig.key(VKEY_RETURN);
    EXPECT_EQ(rig.popup(), nullptr);
    EXPECT_EQ(rig.menu->getValue(), 4.f);

    rig.listener.events.clear();
    rig.key(VKEY_SPACE);
    rig.key(VKEY_UP);
    rig.key(VKEY_ESCAPE);
    EXPECT_EQ(rig.popup(), nullptr);
    EXPECT_EQ(rig.menu->getValue(), 4.f);
    EXPECT_TRUE(rig.listener.events.empty());
}

TEST(COptionMenuPopup, ChoosingTheShownEntryStillNotifiesAndTheOverlayIsPainted)
{
    MenuRig rig;
    rig.frame.setZoom(2.);
    rig.frame.platformOnMouseDown({60, 60}, kLButton);
    ASSERT_NE(rig.popup(), nullptr);
    // The highlighted row (entry 0) is painted in the frame's pixels, under the zoom.
    const CPoint row = rig.rowCentre(0);
    const auto surface = renderOffscreen(rig.frame);
    const CColor lit =
        surface->getPixel(static_cast<int>(row.x * 2 + 30), static_cast<int>(row.y * 2));
    EXPECT_EQ(lit, CColor(0xff, 0xa5, 0x55, 0xff));
    rig.frame.platformOnMouseDown({row.x * 2, row.y * 2}, kLButton);
    rig.frame.platformOnMouseUp({row.x * 2, row.y * 2}, kLButton);
    EXPECT_EQ(rig.menu->getValue(), 0.f);
    EXPECT_EQ(rig.listener.events, (std::vector<std::string>{"begin", "value", "end"}));
}

TEST(COptionMenuPopup, MenuDeletedWhileOpenClosesItsOverlay)
{
    MenuRig rig;
    rig.frame.platformOnMouseDown({30, 30}, kLButton);
    ASSERT_NE(rig.popup(), nullptr);
    rig.frame.removeView(rig.menu);
    EXPECT_EQ(rig.frame.getModalView(), nullptr);
    EXPECT_EQ(rig.frame.getNbViews(), 0u);
}

TEST(COptionMenuPopup, FrameClosedWhileTheListIsOpenTearsBothDown)
{
    auto rig = std::make_unique<MenuRig>();
    rig->frame.platformOnMouseDown({30, 30}, kLButton);
    ASSERT_NE(rig->popup(), nullptr);
    rig.reset();
}

} // namespace
} // namespace Vantle::Test
