#include "plugin/controller_instance.h"

#include "plugin/edit_controller.h"

#include "pluginterfaces/base/fplatform.h"

#if VANTLE_WITH_EDITOR
#include "editor/editor_resources.h"
#include "editor/vst_gui_edit_controller.h"
#include "vst/module_init.h"

#if SMTG_OS_WINDOWS
#include "gui/platform/win32/win32_frame.h"
#endif
#endif

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <limits>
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
#if SMTG_OS_WINDOWS
// The editor's window class outlives its windows; it goes last, once the other exit work
// has closed whatever still held a window of it.
const VstImpl::ModuleTerminator
    editorWindowClassGone([] { VSTGUI::Win32Frame::unregisterWindowClass(); },
                          std::numeric_limits<VstImpl::ModuleInitPriority>::max());
#endif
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
