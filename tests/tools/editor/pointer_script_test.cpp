/*
 * Checks parsePointerScript, which reads pointer commands, one per line, into PointerAction
 * values. On a fault it returns nothing, and the error names the faulty line. The first test feeds
 * every command, with comments and a blank line between them. The second walks a table of faults
 * and their exact messages.
 */
#include "tools/editor/pointer_script.h"

#include <gtest/gtest.h>

namespace Vantle::Test
{
namespace
{

using EditorHost::parsePointerScript;
using EditorHost::PointerAction;
using Kind = PointerAction::Kind;

TEST(PointerScript, ReadsEveryCommandWithItsDefaults)
{
    std::string error;
    const auto actions = parsePointerScript("# a knob turned\n"
                                            "move 10 20\n"
                                            "\n"
                                            "press 5 6   # left button\n"
                                            "release 5 6 3\n"
                                            "drag 1 2 3 4\n"
                                            "drag 1 2 3 4 25\n"
                                            "wheel 7 8 -2\n"
                                            "wait 100\n",
                                            error);
    ASSERT_TRUE(actions) << error;
    // Each action holds a kind, two coordinates, a drag's two end coordinates, then a last number.
    // That number is the button (1 when omitted), a drag's step count (10 when omitted), the wheel
    // amount or the wait. '#' starts a comment even after the numbers, and a blank line yields no
    // action.
    const std::vector<PointerAction> expected = {
        {Kind::Move, 10, 20, 0, 0, 0}, {Kind::Press, 5, 6, 0, 0, 1}, {Kind::Release, 5, 6, 0, 0, 3},
        {Kind::Drag, 1, 2, 3, 4, 10},  {Kind::Drag, 1, 2, 3, 4, 25}, {Kind::Wheel, 7, 8, 0, 0, -2},
        {Kind::Wait, 0, 0, 0, 0, 100},
    };
    EXPECT_EQ(*actions, expected);
}

TEST(PointerScript, NamesTheLineOfAFault)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* fault;
    };
    // Range faults share one message about the last number: button 4 fails while 3 passed above, a
    // drag of 0 steps fails, and a negative wait fails though a negative wheel is fine. A value
    // that is not a number, such as '10ms', is quoted back.
    const Case cases[] = {
        {"unknown_command", "move 1 1\nclick 1 1\n", "line 2: unknown command 'click'"},
        {"too_few_numbers", "move 1\n", "line 1: move takes 2 numbers"},
        {"too_many_numbers", "press 1 2 3 4\n", "line 1: press takes 2 or 3 numbers"},
        {"not_a_number", "wheel 1 x 2\n", "line 1: 'x' is not a whole number"},
        {"trailing_text", "wait 10ms\n", "line 1: '10ms' is not a whole number"},
        {"button_out_of_range", "press 1 1 4\n", "line 1: the last number is out of range"},
        {"drag_without_steps", "drag 1 1 2 2 0\n", "line 1: the last number is out of range"},
        {"negative_wait", "wait -5\n", "line 1: the last number is out of range"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(parsePointerScript(c.text, error));
        EXPECT_EQ(error, c.fault);
    }
}

} // namespace
} // namespace Vantle::Test
