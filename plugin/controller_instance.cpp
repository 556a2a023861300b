#include "plugin/controller_instance.h"

#include "plugin/edit_controller.h"

#if VANTLE_WITH_EDITOR
#include "editor/editor_resources.h"
#include "editor/vst_gui_edit_controller.h"
#include "vst/module_init.h"

#include <dlfcn.h>
#endif

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <new>

namespace Vantle
{

namespace
{

#if VANTLE_WITH_EDITOR
using ProductController = VstGuiEditController;
// The editor reads its description and bitmaps from the module's resources
// while the host has the module entered.
const VstImpl::ModuleInitializer editorResources(&registerEditorResources);
const VstImpl::ModuleTerminator editorResourcesGone(&unregisterEditorResources);
// cairo's pixel library builds its tables in a load-time constructor and never
// frees them: were it unloaded with the module, every reload would lose them.
const VstImpl::ModuleInitializer
    keepPixmanLoaded([] { dlopen("libpixman-1.so.0", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE); });
#else
// No editor backend on this system yet: the controller offers no view.
using ProductController = EditController;
#endif

} // namespace

Steinberg::FUnknown* createControllerInstance(void*)
{
    // The result goes straight to the host: nothing may throw across that
    // boundary, and the controller's members allocate too.
    try
    {
        auto* controller = new (std::nothrow) ProductController;
        if (!controller) return nullptr;
        return static_cast<Steinberg::Vst::IEditController*>(controller);
    }
    catch (...)
    {
        return nullptr;
    }
}

} // namespace Vantle
