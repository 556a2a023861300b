/*
 * Tests ViewSwitchController driving four on/off buttons as page indicators over the display-tab
 * list parameter. The Indicators rig builds the parameter container, records how many dependents
 * the tab has, then makes the controller and passes each button through verifyView. Tests press
 * buttons or set the parameter and compare the parameter's plain index with the four button
 * values. They also check that destroying the controller leaves the tab's dependent count where it
 * started.
 */
#include "editor/view_switch_controller.h"
#include "editor/ui_parameters.h"

#include "tests/editor/update_handler_scope.h"

#include "gui/lib/controls/on_off_button.h"
#include "gui/lib/view.h"
#include "gui/uidescription/ui_attributes.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace Steinberg;
using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// The four indicators under the display tabs, over the display-tab parameter.
struct Indicators
{
    Indicators()
    {
        // This creates the process-wide update handler before any parameter or controller
        // registers a dependent.
        updateHandler();
        Vantle::addUiParameters(parameters);
        tab = FCast<Vst::StringListParameter>(parameters.getParameter(kDisplayTabTag));
        // This is taken before the controller exists, so StopsObservingWhenDestroyed can expect
        // exactly one more dependent while the controller lives.
        dependentsBefore = dependentsOf(tab);
        controller = std::make_unique<ViewSwitchController>(tab);
        for (auto& control : controls)
        {
            control = std::make_unique<COnOffButton>(CRect(0, 0, 10, 4));
            // The buttons are verified in array order, and the tests rely on button i standing for
            // page i.
            EXPECT_EQ(controller->verifyView(control.get(), attributes, nullptr), control.get());
        }
    }
    // The user clicks indicator i: it turns on and tells the controller.
    void press(int i)
    {
        controls[i]->setValue(1.f);
        controller->valueChanged(controls[i].get());
    }
    std::array<float, 4> values() const
    {
        return {controls[0]->getValue(), controls[1]->getValue(), controls[2]->getValue(),
                controls[3]->getValue()};
    }

    Vst::ParameterContainer parameters;
    Vst::StringListParameter* tab = nullptr;
    size_t dependentsBefore = 0;
    std::unique_ptr<ViewSwitchController> controller;
    std::array<std::unique_ptr<COnOffButton>, 4> controls;
    UIAttributes attributes;
};

TEST(ViewSwitchController, PressingAnIndicatorSelectsItsPageAndClearsTheOthers)
{
    Indicators rig;
    rig.press(2);
    // On a four-entry list, plain 2 is normalized 2/3, and toPlain turns that back into the index
    // 2.
    EXPECT_DOUBLE_EQ(rig.tab->toPlain(rig.tab->getNormalized()), 2.);
    EXPECT_EQ(rig.values(), (std::array<float, 4>{0.f, 0.f, 1.f, 0.f}));

    rig.press(0);
    EXPECT_DOUBLE_EQ(rig.tab->getNormalized(), 0.);
    EXPECT_EQ(rig.values(), (std::array<float, 4>{1.f, 0.f, 0.f, 0.f}));
}

TEST(ViewSwitchController, PressingTheSelectedIndicatorChangesNothing)
{
    Indicators rig;
    rig.press(1);
    int notifications = 0;
    // The counter observes the tab parameter, so any change notification it sends increments
    // notifications.
    IPtr<Dependent> counter = owned(new Dependent([&](FUnknown*, int32) { ++notifications; }));
    rig.tab->addDependent(counter);
    // A toggle button turns itself off on the second click; the parameter
    // stays, so no notification sets it back.
    rig.controls[1]->setValue(0.f);
    rig.controller->valueChanged(rig.controls[1].get());
    EXPECT_EQ(notifications, 0);
    EXPECT_DOUBLE_EQ(rig.tab->toPlain(rig.tab->getNormalized()), 1.);
    // The pressed button stays off because the parameter kept its value, so no notification turned
    // the button back on.
    EXPECT_EQ(rig.values(), (std::array<float, 4>{0.f, 0.f, 0.f, 0.f}));
    rig.tab->removeDependent(counter);
}

TEST(ViewSwitchController, AParameterChangeLightsExactlyItsIndicator)
{
    Indicators rig;
    // Indicator 0 is switched on first to show that a parameter change also clears indicators
    // other than the new one.
    rig.controls[0]->setValue(1.f);
    // toNormalized(3) is 1.0 on this four-entry list, which selects the last page.
    rig.tab->setNormalized(rig.tab->toNormalized(3));
    EXPECT_EQ(rig.values(), (std::array<float, 4>{0.f, 0.f, 0.f, 1.f}));
}

TEST(ViewSwitchController, StopsObservingWhenDestroyed)
{
    Indicators rig;
    // Creating the controller adds exactly one dependent to the tab, and resetting it removes that
    // one again.
    EXPECT_EQ(dependentsOf(rig.tab), rig.dependentsBefore + 1);
    rig.controller.reset();
    EXPECT_EQ(dependentsOf(rig.tab), rig.dependentsBefore);
}

} // namespace
} // namespace Vantle::Test
