#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

namespace VSTGUI
{

// Where a description reports what it could not use (a text that does not
// parse, a missing template, an unknown class): standard error by default, a
// test's or host's own sink once one is set. UI thread only.
using UIDescriptionLogger = std::function<void(std::string_view line)>;

// An empty function restores standard error.
void setUIDescriptionLogger(UIDescriptionLogger logger);
void logUIDescription(std::string_view line);
// The parts joined into one line.
void logUIDescription(std::initializer_list<std::string_view> parts);

} // namespace VSTGUI
