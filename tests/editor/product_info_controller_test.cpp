/*
 * Tests the controller behind the product info menu. Given the product info, it fills an option
 * menu with four link entries, a separator and a disabled version line, and it works out a target
 * for each link. When a link is chosen it opens the target through the desktop opener, which
 * FakeOpener replaces with a script that logs its argument.
 */
#include "editor/product_info_controller.h"

#include "tests/editor/fake_opener.h"

#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/text_label.h"
#include "gui/uidescription/ui_attributes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// In these tests link 0 resolves to the fourth field followed by "/vantle", link 1 to the fourth
// field, and link 2 to the fifth.
ProductInfoController::Info productInfo()
{
    return {"Tolvek", "Vantle", "2023.10", "https://www.example.com",
            "https://directory.example/t"};
}

struct ProductMenu
{
    ProductMenu() { EXPECT_EQ(controller.verifyView(&menu, attributes, nullptr), &menu); }
    ProductInfoController controller{productInfo()};
    COptionMenu menu{CRect(0, 0, 80, 20)};
    UIAttributes attributes;
};

TEST(ProductInfoController, FillsFourLinksASeparatorAndTheDisabledVersion)
{
    ProductMenu rig;
    const char* titles[] = {"Check For Updates...", "Visit Homepage...", "Visit KVR Audio...",
                            "Third-party Licenses..."};
    ASSERT_EQ(rig.menu.getNbEntries(), 6);
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(rig.menu.getEntry(i)->getTitle(), titles[i]);
        EXPECT_TRUE(rig.menu.getEntry(i)->isEnabled());
    }
    EXPECT_TRUE(rig.menu.getEntry(4)->isSeparator());
    // The version line is the third field with a "v" in front.
    EXPECT_EQ(rig.menu.getEntry(5)->getTitle(), "v2023.10");
    EXPECT_FALSE(rig.menu.getEntry(5)->isEnabled());
    EXPECT_EQ(rig.menu.getListener(), &rig.controller);

    // Only an option menu is served.
    CTextLabel label(CRect(0, 0, 10, 10), "keep");
    EXPECT_EQ(rig.controller.verifyView(&label, rig.attributes, nullptr), &label);
    EXPECT_EQ(label.getListener(), nullptr);
}

TEST(ProductInfoController, LinkTargets)
{
    ProductInfoController controller(productInfo());
    EXPECT_EQ(controller.getLinkTarget(0), "https://www.example.com/vantle");
    EXPECT_EQ(controller.getLinkTarget(1), "https://www.example.com");
    EXPECT_EQ(controller.getLinkTarget(2), "https://directory.example/t");
    const std::filesystem::path licence(controller.getLinkTarget(3));
    EXPECT_TRUE(licence.is_absolute());
    EXPECT_EQ(licence.filename(), "third-party_licenses.html");
    EXPECT_EQ(licence.parent_path().filename(), "license");
    EXPECT_EQ(controller.getLinkTarget(4), "");
}

TEST(ProductInfoController, ChoosingALinkOpensItAndOtherRowsOpenNothing)
{
    FakeOpener opener;
    ProductMenu rig;
    // The separator, the version line and a negative value (no choice) open nothing.
    for (float value : {4.f, 5.f})
    {
        rig.menu.setValue(value);
        rig.controller.valueChanged(&rig.menu);
    }
    // A control that is not the menu, holding -1, and a null control must also open nothing.
    CControl noChoice(CRect(0, 0, 1, 1));
    noChoice.setMin(-1.f);
    noChoice.setValue(-1.f);
    rig.controller.valueChanged(&noChoice);
    rig.controller.valueChanged(nullptr);
    // Nothing is expected, so this wait always runs its full 300 ms.
    EXPECT_TRUE(opener.opened(1, 300).empty());

    rig.menu.setValue(0.f);
    rig.controller.valueChanged(&rig.menu);
    ASSERT_EQ(opener.opened(1), std::vector<std::string>{"https://www.example.com/vantle"});
    rig.menu.setValue(2.f);
    rig.controller.valueChanged(&rig.menu);
    // Openers append to one log, so after waiting for two lines the second choice is the second
    // line.
    const auto opened = opener.opened(2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "https://directory.example/t");
}

} // namespace
} // namespace Vantle::Test
