#pragma once

// What the editor-side controller hands its sub-controllers: a way to find
// any parameter by tag (host-visible first, then the UI-only ones), and the
// fixed names some parameter groups show instead of their parameter's title.

#include "public.sdk/source/vst/vstparameters.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace VSTGUI
{

// Null when no parameter has the tag.
using ParameterLookup = std::function<Steinberg::Vst::Parameter*(Steinberg::Vst::ParamID)>;

// Tag to the name its group shows.
using ParamGroupNameMap = std::map<uint32_t, std::string>;

} // namespace VSTGUI
