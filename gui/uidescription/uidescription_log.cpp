#include "gui/uidescription/uidescription_log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace VSTGUI
{
namespace
{

UIDescriptionLogger& installedLogger()
{
    static UIDescriptionLogger logger;
    return logger;
}

} // namespace

void setUIDescriptionLogger(UIDescriptionLogger logger)
{
    installedLogger() = std::move(logger);
}

void logUIDescription(std::string_view line)
{
    if (const auto& logger = installedLogger())
        logger(line);
    else
        std::fprintf(stderr, "uidescription: %.*s\n", static_cast<int>(line.size()), line.data());
}

void logUIDescription(std::initializer_list<std::string_view> parts)
{
    std::string line;
    for (auto part : parts)
        line.append(part);
    logUIDescription(std::string_view(line));
}

} // namespace VSTGUI
