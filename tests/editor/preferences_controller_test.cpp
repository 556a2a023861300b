/*
 * Tests the controller that binds an option menu to the zoom-factor parameter. It fills each
 * verified menu with the parameter's five list entries and becomes the menu's listener. A choice
 * in the menu is written back as a normalized value, and parameter changes move the most recently
 * bound menu. ZoomMenu builds the UI parameters and the controller, recording the observer count
 * from before the controller existed.
 */
#include "editor/preferences_controller.h"
#include "editor/ui_parameters.h"

#include "tests/editor/update_handler_scope.h"

#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/text_label.h"
#include "gui/uidescription/ui_attributes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Steinberg;
using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

struct ZoomMenu
{
    ZoomMenu()
    {
        updateHandler();
        Vantle::addUiParameters(parameters);
        zoom = FCast<Vst::StringListParameter>(parameters.getParameter(kZoomFactorTag));
        dependentsBefore = dependentsOf(zoom);
        controller = std::make_unique<PreferencesController>(zoom);
    }
    // Flushes updates the handler has queued; a newly bound menu learns the current value only
    // through this.
    void deliverDeferred() { updateHandler().triggerDeferedUpdates(); }

    Vst::ParameterContainer parameters;
    Vst::StringListParameter* zoom = nullptr;
    size_t dependentsBefore = 0;
    std::unique_ptr<PreferencesController> controller;
    UIAttributes attributes;
};

TEST(PreferencesController, FillsTheMenuWithTheParameterEntries)
{
    ZoomMenu rig;
    COptionMenu menu(CRect(0, 0, 60, 20));
    EXPECT_EQ(rig.controller->verifyView(&menu, rig.attributes, nullptr), &menu);
    const char* labels[] = {"100%", "125%", "150%", "175%", "200%"};
    ASSERT_EQ(menu.getNbEntries(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(menu.getEntry(i)->getTitle(), labels[i]);
    EXPECT_EQ(menu.getListener(), rig.controller.get());

    // Other views are left alone.
    CTextLabel label(CRect(0, 0, 10, 10));
    EXPECT_EQ(rig.controller->verifyView(&label, rig.attributes, nullptr), &label);
    EXPECT_EQ(label.getListener(), nullptr);
}

TEST(PreferencesController, MenuAndParameterFollowEachOther)
{
    ZoomMenu rig;
    // A change before any menu is bound has nothing to update.
    rig.zoom->setNormalized(0.25);
    COptionMenu menu(CRect(0, 0, 60, 20));
    rig.controller->verifyView(&menu, rig.attributes, nullptr);

    // The menu learns the current value with the next deferred delivery.
    EXPECT_EQ(menu.getValue(), 0.f);
    rig.deliverDeferred();
    // With five entries, normalized 0.25 maps to index 0.25 × 4 = 1.
    EXPECT_EQ(menu.getValue(), 1.f);

    menu.setValue(3.f); // "175%"
    rig.controller->valueChanged(&menu);
    // Index 3 of five entries maps to 3 / 4 = 0.75.
    EXPECT_DOUBLE_EQ(rig.zoom->getNormalized(), 0.75);

    rig.zoom->setNormalized(1.0);
    // Once a menu is bound, a parameter change reaches it without a deferred delivery: 1.0 × 4 =
    // 4.
    EXPECT_EQ(menu.getValue(), 4.f);
}

TEST(PreferencesController, ASecondMenuIsFilledTooAndBecomesTheBoundOne)
{
    ZoomMenu rig;
    COptionMenu first(CRect(0, 0, 60, 20));
    COptionMenu second(CRect(0, 0, 60, 20));
    rig.controller->verifyView(&first, rig.attributes, nullptr);
    rig.controller->verifyView(&second, rig.attributes, nullptr);
    EXPECT_EQ(second.getNbEntries(), 5);
    rig.zoom->setNormalized(0.5);
    // Only the later menu follows, at 0.5 × 4 = 2; the first keeps 0.
    EXPECT_EQ(second.getValue(), 2.f);
    EXPECT_EQ(first.getValue(), 0.f);
}

TEST(PreferencesController, StopsObservingWhenDestroyed)
{
    ZoomMenu rig;
    EXPECT_EQ(dependentsOf(rig.zoom), rig.dependentsBefore + 1);
    rig.controller.reset();
    EXPECT_EQ(dependentsOf(rig.zoom), rig.dependentsBefore);

    // Without a parameter nothing is observed and no menu is served.
    PreferencesController empty(nullptr);
    COptionMenu menu(CRect(0, 0, 60, 20));
    empty.verifyView(&menu, rig.attributes, nullptr);
    // A controller without a parameter leaves the menu empty.
    EXPECT_EQ(menu.getNbEntries(), 0);
}

} // namespace
} // namespace Vantle::Test
