#pragma once

// The IPlugFrame side of a plug-in view's resize requests, answered the way one kind of host
// answers them: resizing the host's window through onResize and telling the view, or refusing.
// Every request is recorded with the size the view's getSize answered when it came. [ui]

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/gui/iplugview.h"

#include <functional>
#include <vector>

namespace Vantle::VstHost
{

class ResizingPlugFrame : public HostObject<Steinberg::IPlugFrame>
{
public:
    enum class Policy
    {
        // Resizes the window, then calls onSize, whatever getSize answers.
        kResizeThenOnSize,
        // As the VST3 SDK's example editor host: when getSize answers the size asked for,
        // nothing is left to do; otherwise resizes the window, then calls onSize. A request
        // made from inside another is refused.
        kCompareWithGetSize,
        // Resizes the window and answers kResultTrue without calling onSize.
        kResizeOnly,
        // Answers kResultFalse and changes nothing.
        kRefuse,
    };
    using ResizeFunc = std::function<void(Steinberg::int32 width, Steinberg::int32 height)>;

    explicit ResizingPlugFrame(ResizeFunc onResize, Policy policy = Policy::kResizeThenOnSize);

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;

    void setPolicy(Policy newPolicy) { policy = newPolicy; }
    const std::vector<Steinberg::ViewRect>& resizeRequests() const { return requests; }
    // What the view's getSize answered as each request came.
    const std::vector<Steinberg::ViewRect>& sizesWhenAsked() const { return sizesBefore; }

private:
    ResizeFunc onResize;
    Policy policy;
    std::vector<Steinberg::ViewRect> requests;
    std::vector<Steinberg::ViewRect> sizesBefore;
    bool resizing = false;
};

} // namespace Vantle::VstHost
