#pragma once

// Titles and units of host parameters as the edit controller lists them to
// the host. UI-only parameters are not in that list and read as empty. [ui]

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>

namespace VSTGUI
{

// The UTF-8 units of the parameter with that tag; empty when none has it.
std::string getParameterInfoUnits(Steinberg::Vst::IEditController* controller,
                                  Steinberg::Vst::ParamID tag);
// The UTF-8 title of the parameter with that tag; empty when none has it.
std::string getParameterInfoTitle(Steinberg::Vst::IEditController* controller,
                                  Steinberg::Vst::ParamID tag);

} // namespace VSTGUI
