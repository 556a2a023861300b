/*
 * Turns vantle-editor's argument list into EditorOptions in one left-to-right pass. Flags set
 * booleans, value options consume the next argument, and --zoom and --seconds go through
 * parsePositive. The first bad argument stops parsing, with a message in error and no options
 * returned. The --test-view and --plugin conflict is checked only after every argument is read.
 */
#include "tools/editor/editor_options.h"

#include <charconv>

namespace Vantle::EditorHost
{

const char* const kEditorUsage =
    "usage: vantle-editor [--plugin BUNDLE] [--test-view] [--zoom PERCENT] [--strict-host]\n"
    "                     [--script FILE] [--screenshot FILE] [--seconds N]\n"
    "Shows the plug-in's editor in an X11 window (starting Xvfb when DISPLAY is unset),\n"
    "replays a pointer script and saves a screenshot; prints what the host receives.\n"
    "--strict-host embeds and resizes as the VST3 SDK's example host does: XEmbed, and\n"
    "resize requests compared with the view's size.\n"
    "--zoom picks that step (100, 125, 150, 175 or 200) of the editor's SCALING menu;\n"
    "the test view takes it as the host's content scale.\n"
    "Script lines: move X Y | press X Y [B] | release X Y [B] | drag X1 Y1 X2 Y2 [STEPS]\n"
    "              | wheel X Y CLICKS | wait MS\n";

namespace
{

// from_chars must consume the whole text, so "15x", " 15", "+15", an empty string and a value that
// overflows int all fail. "-3" parses but falls below minimum; with minimum 1, "0" fails, and with
// 0 it gives 0.
std::optional<int> parsePositive(const std::string& text, int minimum)
{
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size() || value < minimum)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<EditorOptions> parseEditorOptions(const std::vector<std::string>& args,
                                                std::string& error)
{
    EditorOptions options;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h")
        {
            // --help only sets the flag; the remaining arguments are still checked and can still
            // fail.
            options.help = true;
            continue;
        }
        if (arg == "--test-view")
        {
            options.testView = true;
            continue;
        }
        if (arg == "--strict-host")
        {
            options.strictHost = true;
            continue;
        }
        const bool takesValue = arg == "--plugin" || arg == "--screenshot" || arg == "--zoom" ||
                                arg == "--script" || arg == "--seconds";
        if (!takesValue)
        {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
        // A value option as the last argument has nothing to take.
        if (i + 1 >= args.size())
        {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as it stands even if it looks like an option: "--plugin
        // --help" sets plugin to "--help".
        const std::string& value = args[++i];
        // Repeating an option keeps the last value given.
        if (arg == "--plugin")
            options.plugin = value;
        else if (arg == "--screenshot")
            options.screenshot = value;
        else if (arg == "--script")
            options.script = value;
        else
        {
            // Zoom must be at least 1 and seconds at least 0, so the -1 default of seconds cannot
            // be given on the command line.
            const auto number = parsePositive(value, arg == "--zoom" ? 1 : 0);
            if (!number)
            {
                error = arg + " takes a whole number" + (arg == "--zoom" ? " above 0" : "");
                return std::nullopt;
            }
            if (arg == "--zoom")
                options.zoomPercent = *number;
            else
                options.seconds = *number;
        }
    }
    // Checked after the loop so the two options conflict in either order.
    if (options.testView && !options.plugin.empty())
    {
        error = "--test-view and --plugin exclude each other";
        return std::nullopt;
    }
    return options;
}

} // namespace Vantle::EditorHost
