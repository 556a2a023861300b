#pragma once

// The IPlugFrame a Linux host gives a plug-in view: it answers for the host's run loop (the
// view queries it for IRunLoop) and takes the view's resize requests as its policy says
// (ResizingPlugFrame): by default each resizes the host's window through onResize, then the
// view is told its new size. [ui]

#include "tools/editor/host_run_loop.h"
#include "tools/vsthost/resizing_plug_frame.h"

namespace Vantle::EditorHost
{

class HostPlugFrame : public VstHost::ResizingPlugFrame
{
public:
    HostPlugFrame(HostRunLoop& runLoop, ResizeFunc onResize,
                  Policy policy = Policy::kResizeThenOnSize);

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;

private:
    HostRunLoop& runLoop;
};

} // namespace Vantle::EditorHost
