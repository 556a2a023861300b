#pragma once

// Adds a parameter to an SDK parameter container without leaking it when the
// container runs out of memory half-way. The container adopts the reference it
// is handed only once it stores the pointer, and lets it go itself when storing
// fails after that; when its index fails first it never took it. [ui]

#include "pluginterfaces/base/smartpointer.h"
#include "public.sdk/source/vst/vstparameters.h"

namespace VstImpl
{

// The container holds the parameter afterwards, or the exception propagates and
// the parameter is gone with the caller's last reference.
void addOwnedParameter(Steinberg::Vst::ParameterContainer& container,
                       const Steinberg::IPtr<Steinberg::Vst::Parameter>& parameter);

} // namespace VstImpl
