/*
 * Sends description log lines to one process-wide sink. setUIDescriptionLogger replaces that sink,
 * and each logUIDescription call goes to it, or to standard error with a prefix when no sink is
 * set.
 */
#include "gui/uidescription/uidescription_log.h"

#include "gui/platform/process_wide.h"

#include <cstdio>
#include <string>
#include <utility>

namespace VSTGUI
{
namespace
{

// Starts empty, so lines go to standard error until a logger is set.
constinit ProcessWide<UIDescriptionLogger> installedLogger;

} // namespace

void setUIDescriptionLogger(UIDescriptionLogger logger)
{
    installedLogger.get() = std::move(logger);
}

void logUIDescription(std::string_view line)
{
    // An empty function tests false, so a cleared logger also falls back to standard error. The
    // %.*s format prints only the view's bytes, because a string_view need not end in a null.
    if (const auto& logger = installedLogger.get())
        logger(line);
    else
        std::fprintf(stderr, "uidescription: %.*s\n", static_cast<int>(line.size()), line.data());
}

void logUIDescription(std::initializer_list<std::string_view> parts)
{
    // The parts are joined with no separator; for example {"bad ", "x"} gives "bad x".
    std::string line;
    for (auto part : parts)
        line.append(part);
    logUIDescription(std::string_view(line));
}

} // namespace VSTGUI
