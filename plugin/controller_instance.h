#pragma once

// The factory's create function for the controller class: the controller
// with the editor where the system has an editor backend.

#include "pluginterfaces/base/funknown.h"

namespace Vantle
{

// A new edit controller holding one reference, as its IEditController face,
// or null when memory is short. The context is ignored. [ui]
Steinberg::FUnknown* createControllerInstance(void* context);

} // namespace Vantle
