/*
 * Tests the controller that lays out a row of step buttons from two parameters. Length sets the
 * button widths so that the visible steps exactly fill the row and the rest lie past its right
 * edge. Mode switches between one 48-high row and two 24-high rows stacked in the column. StepRows
 * builds both channel rows as the editor does, each verified after its buttons. Other tests cover
 * the first layout without any notification, observer bookkeeping and a controller without
 * parameters.
 */
#include "editor/pattern_controller.h"

#include "tests/editor/update_handler_scope.h"

#include "gui/lib/controls/text_button.h"
#include "gui/lib/frame.h"
#include "gui/lib/row_column_view.h"
#include "gui/lib/view_container.h"
#include "gui/uidescription/ui_attributes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Steinberg;
using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

constexpr int kSteps = 32;

// The step sequencer's Length (2 to 32 steps) and Mode (mono, stereo).
struct StepParameters
{
    StepParameters()
    {
        updateHandler();
        // Length spans 2 to 32 in 30 steps with a default of 8; setLength maps a step count to
        // normalized, e.g. 16 gives (16 - 2) / 30, about 0.467.
        length =
            owned(new Vst::RangeParameter(STR16("Length"), 0x43002C, nullptr, 2., 32., 8., 30));
        // A single step: normalized 0 is mono, 1 is stereo.
        mode = owned(new Vst::RangeParameter(STR16("Mode"), 0x44002C, nullptr, 0., 1., 0., 1));
    }
    void setLength(double steps) { length->setNormalized(length->toNormalized(steps)); }

    IPtr<Vst::RangeParameter> length;
    IPtr<Vst::RangeParameter> mode;
};

// Two 384 x 48 rows of 32 step buttons, one per channel, stacked in a
// 48-high column as the editor shows them; each row has its own controller
// and is verified after its buttons.
struct StepRows : StepParameters
{
    StepRows()
    {
        column = new CRowColumnView(CRect(0, 0, 384, 48), CRowColumnView::kRowStyle);
        frame.addView(column);
        for (int channel = 0; channel < 2; ++channel)
        {
            // Each channel gets its own controller, and both controllers observe the same two
            // parameters.
            auto controller = std::make_unique<PatternController>(length, mode, nullptr);
            rows[channel] = new CRowColumnView(CRect(0, 0, 384, 48), CRowColumnView::kColumnStyle);
            for (int i = 0; i < kSteps; ++i)
            {
                auto* button = new CTextButton(CRect(0, 0, 12, 24));
                rows[channel]->addView(button);
                buttons[channel].push_back(button);
                // Buttons are verified before their row, so the controller knows every step before
                // it learns the row's geometry.
                controller->verifyView(button, attributes, nullptr);
            }
            // Verifying the row returns it unchanged; the later first-layout test shows this is
            // when the controller starts laying out.
            EXPECT_EQ(controller->verifyView(rows[channel], attributes, nullptr), rows[channel]);
            controllers[channel] = controller.get();
            rows[channel]->setController(std::move(controller));
            column->addView(rows[channel]);
        }
    }

    UIAttributes attributes;
    CFrame frame{CRect(0, 0, 400, 100)};
    CRowColumnView* column = nullptr;
    CRowColumnView* rows[2] = {};
    PatternController* controllers[2] = {};
    std::vector<CTextButton*> buttons[2];
};

// The cell width is 384 / 32 = 12: the row width divided by the largest step count.
TEST(PatternController, TheStepCellFollowsTheRowAndTheLargestStepCount)
{
    StepRows rig;
    EXPECT_EQ(rig.controllers[0]->stepCount, 32.);
    EXPECT_EQ(rig.controllers[0]->stepCell, CRect(0, 0, 12, 24));
}

TEST(PatternController, VisibleStepsFillTheRowAndTheRestLieBeyondIt)
{
    struct Case
    {
        double steps;
        CCoord width;
    };
    // Width is 384 / steps: 32 gives 12, 16 gives 24, 8 gives 48 and 2 gives 192.
    constexpr Case cases[] = {{32., 12.}, {16., 24.}, {8., 48.}, {2., 192.}};
    StepRows rig;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.steps);
        rig.setLength(c.steps);
        const std::vector<CTextButton*>& row = rig.buttons[0];
        for (CTextButton* button : row)
            EXPECT_DOUBLE_EQ(button->getWidth(), c.width);
        const int visible = static_cast<int>(c.steps);
        // The last visible step ends exactly at the row's right edge, and the next starts at or
        // beyond it. Hidden steps keep the same width but lie outside the row.
        EXPECT_DOUBLE_EQ(row[visible - 1]->getViewSize().right, 384.);
        if (visible < kSteps)
        {
            EXPECT_GE(row[visible]->getViewSize().left, 384.);
        }
    }
}

TEST(PatternController, ModeTogglesOneTallRowAndTwoHalfRows)
{
    StepRows rig;
    // Stereo halves each row to 24 and stacks the second below the first, ending at 48. Mono gives
    // the first row the full 48 and pushes the second to start at or below 48, out of view.
    rig.mode->setNormalized(1.); // stereo
    EXPECT_DOUBLE_EQ(rig.rows[0]->getHeight(), 24.);
    EXPECT_DOUBLE_EQ(rig.rows[1]->getHeight(), 24.);
    EXPECT_DOUBLE_EQ(rig.rows[1]->getViewSize().bottom, 48.);

    rig.mode->setNormalized(0.); // mono
    EXPECT_DOUBLE_EQ(rig.rows[0]->getHeight(), 48.);
    EXPECT_GE(rig.rows[1]->getViewSize().top, 48.);
}

TEST(PatternController, TheRowLaysItselfOutFromTheCurrentValuesOnceDescribed)
{
    // No parameter notifies here: the first layout must not wait for one.
    StepParameters parameters;
    PatternController controller(parameters.length, parameters.mode, nullptr);
    UIAttributes attributes;
    CTextButton button(CRect(0, 0, 48, 48));
    controller.verifyView(&button, attributes, nullptr);
    parameters.setLength(4.);
    EXPECT_EQ(button.getWidth(), 48.) << "without the row the step cell is unknown";

    parameters.mode->setNormalized(1.); // stereo
    CViewContainer row(CRect(0, 0, 384, 48));
    // Once the row is known the current values apply at once: length 4 gives 384 / 4 = 96 wide,
    // and stereo gives a 24-high row.
    controller.verifyView(&row, attributes, nullptr);
    EXPECT_EQ(button.getWidth(), 96.);
    EXPECT_EQ(row.getHeight(), 24.);
    parameters.setLength(16.);
    // Later changes keep following the parameter: 384 / 16 = 24.
    EXPECT_EQ(button.getWidth(), 24.);
}

// Each controller adds one dependent to each of the two parameters and removes both when
// destroyed. Without parameters it falls back to 32 steps and returns no control listener.
TEST(PatternController, StopsObservingWhenDestroyedAndWorksWithoutParameters)
{
    StepParameters parameters;
    const size_t before = dependentsOf(parameters.length) + dependentsOf(parameters.mode);
    {
        PatternController controller(parameters.length, parameters.mode, nullptr);
        EXPECT_EQ(dependentsOf(parameters.length) + dependentsOf(parameters.mode), before + 2);
    }
    EXPECT_EQ(dependentsOf(parameters.length) + dependentsOf(parameters.mode), before);

    PatternController bare(nullptr, nullptr, nullptr);
    EXPECT_EQ(bare.stepCount, 32.);
    EXPECT_EQ(bare.getControlListener(nullptr), nullptr);
}

} // namespace
} // namespace Vantle::Test
