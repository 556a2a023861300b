#pragma once

// The linked plug-in's edit controller, created as a factory would create it and reached only
// through its VST3 interfaces (see HostedController). Per-user files go to a temporary folder.

#include "plugin/edit_controller.h"
#include "tests/plugin/hosted_controller.h"
#include "tests/vst/config_home.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Vantle::Test
{

// A base, so the folder is there before the controller is made and outlives it.
struct PrivateConfigHome
{
    const ConfigHome home;
};

class ControllerHost : public PrivateConfigHome, public HostedController
{
public:
    ControllerHost()
        : HostedController(Steinberg::owned(
              static_cast<Steinberg::Vst::IEditController*>(new Vantle::EditController)))
    {
    }
};

} // namespace Vantle::Test
