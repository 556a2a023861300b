/*
 * Checks that parseEditorOptions turns an argument list into an options value, or returns nothing
 * and fills the error string with one exact message. The first test sets every option at once and
 * then passes an empty list to read the defaults. The second walks a table of refused inputs.
 */
#include "tools/editor/editor_options.h"

#include <gtest/gtest.h>

namespace Vantle::Test
{
namespace
{

using EditorHost::parseEditorOptions;

TEST(EditorOptions, ReadsEveryOption)
{
    std::string error;
    const auto options =
        parseEditorOptions({"--plugin", "V.vst3", "--screenshot", "s.png", "--zoom", "150",
                            "--script", "drag.txt", "--seconds", "3", "--strict-host"},
                           error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->plugin, "V.vst3");
    EXPECT_EQ(options->screenshot, "s.png");
    EXPECT_EQ(options->zoomPercent, 150);
    EXPECT_EQ(options->script, "drag.txt");
    EXPECT_EQ(options->seconds, 3);
    // testView stays false because --test-view was not passed. The flag only appears set in the
    // refusal table, where it collides with --plugin.
    EXPECT_FALSE(options->testView);
    EXPECT_TRUE(options->strictHost);

    const auto defaults = parseEditorOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_TRUE(defaults->plugin.empty());
    EXPECT_EQ(defaults->zoomPercent, std::nullopt);
    // -1 marks seconds as not given. The option itself never accepts it, since the
    // negative_seconds case below refuses -1 when typed.
    EXPECT_EQ(defaults->seconds, -1);
    EXPECT_FALSE(defaults->strictHost);
}

TEST(EditorOptions, RefusesWhatItCannotUse)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        const char* fault;
    };
    // A zoom of 0 and '150%' share one message, so the parser refuses a trailing sign rather than
    // reading only the leading digits.
    const Case cases[] = {
        {"unknown", {"--fullscreen"}, "unknown argument '--fullscreen'"},
        {"missing_value", {"--zoom"}, "--zoom needs a value"},
        {"zero_zoom", {"--zoom", "0"}, "--zoom takes a whole number above 0"},
        {"percent_sign", {"--zoom", "150%"}, "--zoom takes a whole number above 0"},
        {"negative_seconds", {"--seconds", "-1"}, "--seconds takes a whole number"},
        {"view_and_plugin",
         {"--test-view", "--plugin", "x"},
         "--test-view and --plugin exclude each other"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // error is fresh for each case, so a message left by one case cannot pass for the next.
        std::string error;
        EXPECT_FALSE(parseEditorOptions(c.args, error));
        EXPECT_EQ(error, c.fault);
    }
}

} // namespace
} // namespace Vantle::Test
