#pragma once

// The module's one plug-in factory, for the product's exported
// GetPluginFactory:
//
//   SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
//   {
//       return VstImpl::getModuleFactory(kFactoryInfo, &registerProductClasses);
//   }
//
// The first call creates the factory and lets registerClasses fill it; every
// later call hands out the same factory with one more reference. Once the
// host has released the last reference, the next call builds a fresh one.
// [ui] Safe to call from any thread.

#include "vst/plugin_factory.h"

namespace VstImpl
{

// Registers the module's classes; false (or an exception) abandons the
// factory and makes getModuleFactory answer null.
using RegisterClasses = bool (*)(CPluginFactory& factory);

// The factory with one reference for the caller, or null when it could not
// be built.
Steinberg::IPluginFactory* getModuleFactory(const Steinberg::PFactoryInfo& info,
                                            RegisterClasses registerClasses) noexcept;

// Called by the factory's destructor so that a destroyed factory is never
// handed out again.
void forgetModuleFactory(const CPluginFactory* factory) noexcept;

} // namespace VstImpl
