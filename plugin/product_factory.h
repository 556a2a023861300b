#pragma once

// What the module's factory tells a host about the maker and the two
// classes, and the registration the exported GetPluginFactory runs on the
// factory's first creation (vst/module_factory.h).

#include "plugin/plugin_ids.h"
#include "vst/plugin_factory.h"

#include "pluginterfaces/base/ipluginbase.h"

namespace Vantle
{

inline constexpr const char* kProcessorClassName = "Vantle";
inline constexpr const char* kControllerClassName = "Vantle Controller";
inline constexpr const char* kSubCategories = "Instrument|Synth";

// Vendor, addresses and kUnicode.
Steinberg::PFactoryInfo factoryInfo() noexcept;

// The class descriptions, many instances each, version "2023.10", the SDK
// version the module is built against.
Steinberg::PClassInfo2 processorClassInfo() noexcept;
Steinberg::PClassInfo2 controllerClassInfo() noexcept;

// Registers the processor class, then the controller class; false when
// either is refused. [ui]
bool registerProductClasses(VstImpl::CPluginFactory& factory);

} // namespace Vantle
