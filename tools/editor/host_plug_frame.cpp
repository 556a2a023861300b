/*
 * Hands the plug-in view the host's run loop when it asks for IRunLoop; every other query goes to
 * ResizingPlugFrame.
 */
#include "tools/editor/host_plug_frame.h"

namespace Vantle::EditorHost
{

HostPlugFrame::HostPlugFrame(HostRunLoop& runLoop, ResizeFunc onResize, Policy policy)
    : ResizingPlugFrame(std::move(onResize), policy)
    , runLoop(runLoop)
{
}

Steinberg::tresult PLUGIN_API HostPlugFrame::queryInterface(const Steinberg::TUID iid, void** obj)
{
    if (obj && Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::IRunLoop::iid))
    {
        // The caller gets its own reference to the run loop.
        runLoop.addRef();
        *obj = static_cast<Steinberg::Linux::IRunLoop*>(&runLoop);
        return Steinberg::kResultOk;
    }
    return ResizingPlugFrame::queryInterface(iid, obj);
}

} // namespace Vantle::EditorHost
