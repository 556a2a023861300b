/*
 * Checks the list of hidden parameter tags: its size, that no tag repeats, its first and last
 * entries, and that isHiddenParameter answers correctly for tags in and out of it.
 */
#include "parameter/hidden_parameter_list.h"

#include <gtest/gtest.h>

#include <set>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

TEST(HiddenParameterList, HoldsFiftyOneDistinctTags)
{
    // Fifty-one entries and fifty-one distinct values, so no tag appears twice.
    EXPECT_EQ(HiddenParameterList.size(), 51u);
    const std::set<int32_t> distinct(HiddenParameterList.begin(), HiddenParameterList.end());
    EXPECT_EQ(distinct.size(), 51u);
    // First and last in list order, so a reordered list fails here.
    EXPECT_EQ(HiddenParameterList.front(), makeTag(1, 22));
    EXPECT_EQ(HiddenParameterList.back(), makeTag(0, 13));
}

TEST(HiddenParameterList, AnswersMembership)
{
    struct Case
    {
        const char* name;
        int32_t tag;
        bool hidden;
    };
    // Neighbouring tags of one module are paired, one hidden and one not, so a lookup that matched
    // only the module number would fail.
    const Case cases[] = {
        {"velocity_route_source", makeTag(1, 21), true},
        {"velocity_route_depth", makeTag(0, 21), false},
        {"osc2_sync_mode", makeTag(9, 2), true},
        {"osc2_sync", makeTag(8, 2), false},
        {"osc1_sync", makeTag(8, 1), true},
        {"voice_polyphony", makeTag(0, 13), true},
        {"voice_sustain", makeTag(2, 13), false},
        {"matrix_aux_in", makeTag(5, 9), true},
        {"delay_sync", makeTag(7, 37), true},
        {"tgate_speed", makeTag(65, 44), false},
        {"negative_ui_tag", -3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The trace names the failing case.
        EXPECT_EQ(isHiddenParameter(c.tag), c.hidden);
    }
}

} // namespace
} // namespace Vantle::Test
