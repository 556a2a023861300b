#include "tools/editor/host_plug_frame.h"

namespace Vantle::EditorHost
{

using Steinberg::kInvalidArgument;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;
using Steinberg::tresult;

HostPlugFrame::HostPlugFrame(HostRunLoop& runLoop, ResizeFunc onResize)
    : runLoop(runLoop)
    , onResize(std::move(onResize))
{
}

tresult PLUGIN_API HostPlugFrame::queryInterface(const Steinberg::TUID iid, void** obj)
{
    if (obj && Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::IRunLoop::iid))
    {
        runLoop.addRef();
        *obj = static_cast<Steinberg::Linux::IRunLoop*>(&runLoop);
        return kResultOk;
    }
    return HostObject::queryInterface(iid, obj);
}

tresult PLUGIN_API HostPlugFrame::resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize)
{
    if (!view || !newSize) return kInvalidArgument;
    requests.push_back(*newSize);
    if (onResize) onResize(newSize->getWidth(), newSize->getHeight());
    view->onSize(newSize);
    return kResultTrue;
}

} // namespace Vantle::EditorHost
