/*
 * Drives COptionMenu and its COptionMenuPopup list through the frame's mouse and key entry points.
 * Each test checks which entry is chosen, when the list opens or closes as the frame's modal view,
 * where it is placed and what it paints, and the listener's begin/value/end events. MenuRig builds
 * a five-entry menu with a separator and a disabled entry. Its helpers find the open list, aim at
 * its rows and send keys through the frame. longMenu and clickAt set up the placement tests, which
 * run several frame sizes and zooms.
 */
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
    // Null when no modal view is open or when the modal view is not a COptionMenuPopup.
    COptionMenuPopup* popup() const
    {
        return dynamic_cast<COptionMenuPopup*>(frame.getModalView());
    }
    // Requires an open list, since popup() is dereferenced; rows are aimed at through the list's
    // own row rectangles, not guessed positions.
    CPoint rowCentre(int32_t index) const { return popup()->rowRect(index).getCenter(); }
    bool key(uint8_t virt)
    {
        VstKeyCode code;
        code.virt = virt;
        // Returns whether the frame handled the key, which the Return test checks for opening the
        // list.
        return frame.platformOnKeyDown(code);
    }

    RecordingListener listener;
    CFrame frame{CRect(0, 0, 300, 300)};
    COptionMenu* menu;
};

TEST(COptionMenuPopup, ClickOpensAnOverlayBelowTheMenuAndAClickChooses)
{
    MenuRig rig;
    // Five entries give the value range 0 to 4; the value is the chosen entry's index, separators
    // and disabled entries included.
    EXPECT_EQ(rig.menu->getMax(), 4.f) << "the range follows the entries";
    rig.frame.platformOnMouseDown({30, 30}, kLButton);
    rig.frame.platformOnMouseUp({30, 30}, kLButton);
    ASSERT_NE(rig.popup(), nullptr);
    // 44 is the menu's bottom edge.
    EXPECT_EQ(rig.popup()->getViewSize().top, 44.) << "opens under the menu, inside the frame";
    EXPECT_TRUE(rig.listener.events.empty()) << "opening is no choice";

    // Disabled entries and separators ignore the click and keep the list open.
    rig.frame.platformOnMouseDown(rig.rowCentre(3), kLButton);
    rig.frame.platformOnMouseUp(rig.rowCentre(3), kLButton);
    ASSERT_NE(rig.popup(), nullptr);

    // Entry 4, "200%", is the first selectable row the click reaches.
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
    // The list already exists after the press alone, so its row can be targeted before the
    // release.
    const CPoint target = rig.rowCentre(1);
    rig.frame.platformOnMouseMoved(target, kLButton);
    EXPECT_EQ(rig.popup()->getHighlighted(), 1);
    rig.frame.platformOnMouseUp(target, kLButton);
    EXPECT_EQ(rig.menu->getValue(), 1.f);

    rig.frame.platformOnMouseDown({30, 30}, kLButton);
    rig.frame.platformOnMouseUp({30, 30}, kLButton);
    // The point (290, 290) lies outside both the menu and the list.
    rig.frame.platformOnMouseDown({290, 290}, kLButton);
    EXPECT_EQ(rig.popup(), nullptr);
    // Closing by an outside press leaves the earlier choice in place.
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
    // From entry 0 the first Down goes to 1 and the second jumps to 4, passing over 2 and 3.
    rig.key(VKEY_DOWN); // skips the separator and the disabled entry
    EXPECT_EQ(rig.popup()->getHighlighted(), 4);
    rig.key(VKEY_DOWN); // stays on the last
    rig.key(VKEY_RETURN);
    EXPECT_EQ(rig.popup(), nullptr);
    EXPECT_EQ(rig.menu->getValue(), 4.f);

    rig.listener.events.clear();
    // Space opens the list, Up moves the highlight, and Escape closes it without choosing, so the
    // value stays 4 and nothing is recorded.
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
    // At zoom 2 the pixel (60, 60) is the unit point (30, 30) inside the menu; the press alone
    // opens the list.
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
    // Entry 0 was already the value, yet choosing it again still produces a full begin/value/end
    // edit.
    EXPECT_EQ(rig.menu->getValue(), 0.f);
    EXPECT_EQ(rig.listener.events, (std::vector<std::string>{"begin", "value", "end"}));
}

// A 64 x 24 menu with titles that make its list wider, and six rows taller than the room
// below a menu at the bottom.
COptionMenu* longMenu(const CRect& size, IControlListener* listener = nullptr)
{
    // Tag 5. No listener by default, for the tests that only check placement.
    auto* menu = new COptionMenu(size, listener, 5);
    for (const char* title : {"Check For Updates...", "Visit Homepage...",
                              "Third-party Licenses...", "one", "two", "three"})
        menu->addEntry(title);
    return menu;
}

void clickAt(CFrame& frame, const CPoint& units)
{
    // Converts view units to the frame's pixel positions through its transform, so one call works
    // at every zoom.
    const CPoint pixels = frame.getTransform().transform(units);
    frame.platformOnMouseDown(pixels, kLButton);
    frame.platformOnMouseUp(pixels, kLButton);
}

TEST(COptionMenuPopup, AListNearAnEdgeShiftsIntoTheFrameAtEveryZoom)
{
    // Bit flags so one case can name both the right and bottom edges.
    enum Edge
    {
        kRight = 1,
        kBottom = 2,
        kTooLarge = 4
    };
    struct Case
    {
        const char* name;
        CRect frame;
        CRect menu;
        int edges;
    };
    const Case cases[] = {
        {"right", {0, 0, 300, 200}, {230, 20, 294, 44}, kRight},
        {"bottom", {0, 0, 300, 200}, {20, 170, 84, 194}, kBottom},
        {"bottom right", {0, 0, 300, 200}, {230, 170, 294, 194}, kRight | kBottom},
        // Stays at the frame's top left corner, over its menu.
        {"larger than the frame", {0, 0, 120, 60}, {50, 30, 114, 54}, kTooLarge},
    };
    constexpr CColor kListFrame{0x50, 0x50, 0x50, 0xff};
    for (const Case& c : cases)
        for (const double zoom : {1., 1.25, 1.5, 1.75, 2.})
        {
            SCOPED_TRACE(testing::Message() << c.name << " at " << zoom);
            CFrame frame(c.frame);
            frame.addView(longMenu(c.menu));
            frame.setZoom(zoom);
            clickAt(frame, c.menu.getCenter());
            const auto* popup = dynamic_cast<COptionMenuPopup*>(frame.getModalView());
            ASSERT_NE(popup, nullptr);
            const CRect list = popup->getViewSize();
            // The long titles make the list wider than the 64-unit menu.
            EXPECT_GT(list.getWidth(), c.menu.getWidth());
            if (c.edges & kTooLarge)
            {
                EXPECT_GT(list.getWidth(), c.frame.getWidth());
                EXPECT_GT(list.getHeight(), c.frame.getHeight());
                EXPECT_EQ(list.getTopLeft(), CPoint(0, 0));
                continue;
            }
            EXPECT_GE(list.left, 0.);
            EXPECT_GE(list.top, 0.);
            // A list pushed in from the right ends at the frame's right edge; otherwise it starts
            // at the menu's left edge.
            EXPECT_EQ(list.right, c.edges & kRight ? c.frame.right : c.menu.left + list.getWidth());
            if (c.edges & kBottom)
                EXPECT_EQ(list.bottom, c.menu.top) << "opens above the menu";
            else
                EXPECT_EQ(list.top, c.menu.bottom) << "opens below the menu";
            EXPECT_LE(list.bottom, c.frame.bottom);

            // At whole zooms the list's one-unit outline fills the pixels inside its edges,
            // the frame's last column for a list moved left.
            if (zoom != 1. && zoom != 2.) continue;
            const auto surface = renderOffscreen(frame);
            ASSERT_EQ(surface->getPixelWidth(), static_cast<int>(c.frame.getWidth() * zoom));
            const auto pixel = [&](CCoord x, CCoord y)
            { return surface->getPixel(static_cast<int>(x * zoom), static_cast<int>(y * zoom)); };
            if (c.edges & kRight)
            {
                // The list's right edge maps onto the surface's last pixel column.
                EXPECT_EQ(surface->getPixelWidth() - 1, static_cast<int>(list.right * zoom) - 1);
                // Half a unit inside the right edge lands in the outline's pixels.
                EXPECT_EQ(pixel(list.right - 0.5, list.getCenter().y), kListFrame);
            }
            EXPECT_EQ(pixel(list.getCenter().x, list.bottom - 0.5), kListFrame);
        }
}

TEST(COptionMenuPopup, TheClickThatOpensAListOverItsMenuChoosesNothing)
{
    // The list covers the menu: the opening click's release lands on an entry.
    RecordingListener listener;
    CFrame frame(CRect(0, 0, 120, 60));
    COptionMenu* menu = longMenu(CRect(50, 30, 114, 54), &listener);
    frame.addView(menu);
    // The centre of the menu rectangle (50..114, 30..54).
    const CPoint centre(82, 42);
    clickAt(frame, centre);
    ASSERT_NE(frame.getModalView(), nullptr);
    EXPECT_TRUE(listener.events.empty());

    // A tremble during the opening press is no drag; a drag is.
    for (const CCoord distance : {3., 30.})
    {
        SCOPED_TRACE(distance);
        // Each round closes the list first, so the press reopens it over the menu.
        frame.setModalView(nullptr);
        frame.platformOnMouseDown(centre, kLButton);
        const CPoint moved(centre.x - distance, centre.y);
        frame.platformOnMouseMoved(moved, kLButton);
        frame.platformOnMouseUp(moved, kLButton);
        // Only the 30-unit move counts as a drag; the 3-unit tremble releases without choosing and
        // leaves the list open.
        const bool chosen = distance > 4.;
        EXPECT_EQ(frame.getModalView() == nullptr, chosen);
        EXPECT_EQ(listener.events.size(), chosen ? 3u : 0u);
    }
    // The 30-unit drag ends at (52, 42), over the row of entry 2.
    EXPECT_EQ(menu->getValue(), 2.f) << "the row under the drag's end";

    // Once open, a click on an entry chooses it.
    listener.events.clear();
    // The first click opens the list, and the second lands on an entry and chooses it.
    clickAt(frame, centre);
    clickAt(frame, centre);
    EXPECT_EQ(frame.getModalView(), nullptr);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "value", "end"}));
}

TEST(COptionMenuPopup, MenuDeletedWhileOpenClosesItsOverlay)
{
    MenuRig rig;
    rig.frame.platformOnMouseDown({30, 30}, kLButton);
    ASSERT_NE(rig.popup(), nullptr);
    // Removing the menu while its list is open must clear the modal view too, leaving the frame
    // empty.
    rig.frame.removeView(rig.menu);
    EXPECT_EQ(rig.frame.getModalView(), nullptr);
    EXPECT_EQ(rig.frame.getNbViews(), 0u);
}

TEST(COptionMenuPopup, FrameClosedWhileTheListIsOpenTearsBothDown)
{
    auto rig = std::make_unique<MenuRig>();
    rig->frame.platformOnMouseDown({30, 30}, kLButton);
    ASSERT_NE(rig->popup(), nullptr);
    // Destroys the frame with the list still open; the test passes if teardown completes.
    rig.reset();
}

} // namespace
} // namespace Vantle::Test
