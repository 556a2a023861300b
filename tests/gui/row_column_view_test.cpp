/*
 * Checks how CRowColumnView places children: by row or column style, alignment, spacing and
 * margins; restacking when a child is resized or removed; and nested stacks following a row's
 * height change through autosize flags. Each expected rectangle is worked out by hand, and the
 * first child's starting position is ignored because the stack places it.
 */
#include "gui/lib/frame.h"
#include "gui/lib/row_column_view.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

struct StackCase
{
    const char* name;
    CRowColumnView::Style style;
    CRowColumnView::LayoutStyle layout;
    CRect expectFirst;
    CRect expectSecond;
};

// A 100 x 60 stack with spacing 2 and margins left 1, top 2, right 3, bottom 4,
// holding a 10 x 5 view and a 20 x 7 view.
TEST(CRowColumnViewStacking, PlacesChildrenWithSpacingMarginsAndAlignment)
{
    // Rows: the first sits at top margin 2 and is 5 high (2..7); the second starts at 7 + spacing
    // 2 = 9 (9..16). Right alignment ends at 100 - 3 = 97. Centring uses the inner width 96 from 1
    // to 97, so the 10-wide view starts at 1 + 43 = 44. Bottom alignment in columns ends at 60 - 4
    // = 56.
    const StackCase cases[] = {
        {"rows_left", CRowColumnView::kRowStyle, CRowColumnView::kLeftTopEqualy, CRect(1, 2, 11, 7),
         CRect(1, 9, 21, 16)},
        {"rows_right", CRowColumnView::kRowStyle, CRowColumnView::kRightBottomEqualy,
         CRect(87, 2, 97, 7), CRect(77, 9, 97, 16)},
        {"rows_center", CRowColumnView::kRowStyle, CRowColumnView::kCenterEqualy,
         CRect(44, 2, 54, 7), CRect(39, 9, 59, 16)},
        {"rows_stretch", CRowColumnView::kRowStyle, CRowColumnView::kStretchEqualy,
         CRect(1, 2, 97, 7), CRect(1, 9, 97, 16)},
        {"columns_top", CRowColumnView::kColumnStyle, CRowColumnView::kLeftTopEqualy,
         CRect(1, 2, 11, 7), CRect(13, 2, 33, 9)},
        {"columns_bottom", CRowColumnView::kColumnStyle, CRowColumnView::kRightBottomEqualy,
         CRect(1, 51, 11, 56), CRect(13, 49, 33, 56)},
    };
    for (const StackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRowColumnView stack(CRect(0, 0, 100, 60), c.style, c.layout, 2., CRect(1, 2, 3, 4));
        auto* first = new CView(CRect(50, 50, 60, 55));
        auto* second = new CView(CRect(0, 0, 20, 7));
        stack.addView(first);
        stack.addView(second);
        EXPECT_EQ(first->getViewSize(), c.expectFirst);
        EXPECT_EQ(second->getViewSize(), c.expectSecond);
    }
}

TEST(CRowColumnViewStacking, RestacksWhenAChildResizesOrLeaves)
{
    CFrame frame(CRect(0, 0, 200, 100));
    auto* row = new CRowColumnView(CRect(0, 0, 200, 48), CRowColumnView::kColumnStyle);
    frame.addView(row);
    CView* steps[4];
    for (auto*& step : steps)
    {
        step = new CView(CRect(0, 0, 12, 48));
        row->addView(step);
    }
    // With no spacing or margins given, the four 12-wide steps start at 0, 12, 24 and 36.
    EXPECT_EQ(steps[3]->getViewSize().left, 36.);

    // Widening one step pushes the later ones right, as the step pattern relies on.
    CRect wide = steps[1]->getViewSize();
    wide.setWidth(48);
    steps[1]->setViewSize(wide);
    // Step 1 now spans 12..60, so step 2 starts at 60 and step 3 at 72.
    EXPECT_EQ(steps[2]->getViewSize(), CRect(60, 0, 72, 48));
    EXPECT_EQ(steps[3]->getViewSize(), CRect(72, 0, 84, 48));

    row->removeView(steps[1]);
    // The removed step's gap closes, moving step 2 back to 12.
    EXPECT_EQ(steps[2]->getViewSize(), CRect(12, 0, 24, 48));
}

TEST(CRowColumnViewStacking, ChildrenFollowTheRowHeightByTheirAutosizeFlags)
{
    // Two rows in a 48-high column: the first row's buttons follow its height,
    // the second row's keep theirs; halving the first pulls the second up.
    CRowColumnView column(CRect(0, 0, 384, 48), CRowColumnView::kRowStyle);
    auto* left = new CRowColumnView(CRect(0, 0, 384, 48), CRowColumnView::kColumnStyle);
    auto* right = new CRowColumnView(CRect(0, 0, 384, 48), CRowColumnView::kColumnStyle);
    column.addView(left);
    column.addView(right);
    auto* following = new CView(CRect(0, 0, 12, 48));
    following->setAutosizeFlags(kAutosizeTop | kAutosizeBottom);
    auto* fixed = new CView(CRect(0, 0, 12, 24));
    left->addView(following);
    right->addView(fixed);
    // Both rows are 48 high, so the second starts where the 48-high column ends.
    EXPECT_EQ(right->getViewSize().top, 48.) << "below the visible area at first";

    CRect half = left->getViewSize();
    half.setHeight(24);
    left->setViewSize(half);
    EXPECT_EQ(following->getViewSize(), CRect(0, 0, 12, 24));
    // The second row moves up to 24 and keeps its own 48 height; only the first row's autosized
    // child shrank with it.
    EXPECT_EQ(right->getViewSize(), CRect(0, 24, 384, 72));
    EXPECT_EQ(fixed->getViewSize(), CRect(0, 0, 12, 24));
}

} // namespace
} // namespace Vantle::Test
