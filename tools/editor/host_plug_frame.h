#pragma once

// The IPlugFrame a host gives a plug-in view: it answers for the host's run loop (the view
// queries it for IRunLoop) and takes the view's resize requests: each is recorded, the
// host's window is resized through onResize, and the view is told its new size. [ui]

#include "tools/editor/host_run_loop.h"
#include "tools/vsthost/host_object.h"

#include "pluginterfaces/gui/iplugview.h"

#include <functional>
#include <vector>

namespace Vantle::EditorHost
{

class HostPlugFrame : public VstHost::HostObject<Steinberg::IPlugFrame>
{
public:
    using ResizeFunc = std::function<void(Steinberg::int32 width, Steinberg::int32 height)>;

    HostPlugFrame(HostRunLoop& runLoop, ResizeFunc onResize);

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;

    const std::vector<Steinberg::ViewRect>& resizeRequests() const { return requests; }

private:
    HostRunLoop& runLoop;
    ResizeFunc onResize;
    std::vector<Steinberg::ViewRect> requests;
};

} // namespace Vantle::EditorHost
