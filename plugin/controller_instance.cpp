#include "plugin/controller_instance.h"

#include "plugin/edit_controller.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <new>

namespace Vantle
{

Steinberg::FUnknown* createControllerInstance(void*)
{
    // The result goes straight to the host: nothing may throw across that
    // boundary, and the controller's members allocate too.
    try
    {
        auto* controller = new (std::nothrow) EditController;
        if (!controller) return nullptr;
        return static_cast<Steinberg::Vst::IEditController*>(controller);
    }
    catch (...)
    {
        return nullptr;
    }
}

} // namespace Vantle
