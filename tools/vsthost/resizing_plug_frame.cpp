/*
 * resizeView logs every request together with the view's getSize answer before the policy decides.
 * Refused and redundant requests therefore appear in both lists, which always stay the same
 * length.
 */
#include "tools/vsthost/resizing_plug_frame.h"

namespace Vantle::VstHost
{

using Steinberg::kInvalidArgument;
using Steinberg::kResultFalse;
using Steinberg::kResultTrue;
using Steinberg::tresult;
using Steinberg::ViewRect;

ResizingPlugFrame::ResizingPlugFrame(ResizeFunc onResize, Policy policy)
    : onResize(std::move(onResize))
    , policy(policy)
{
}

tresult PLUGIN_API ResizingPlugFrame::resizeView(Steinberg::IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize) return kInvalidArgument;
    ViewRect current;
    view->getSize(&current);
    requests.push_back(*newSize);
    sizesBefore.push_back(current);
    if (policy == Policy::kRefuse) return kResultFalse;
    if (policy == Policy::kCompareWithGetSize)
    {
        // resizing is true only while onResize and onSize run, so a request the view makes from
        // inside them is refused under this policy.
        if (resizing) return kResultFalse;
        if (current.getWidth() == newSize->getWidth() &&
            current.getHeight() == newSize->getHeight())
            return kResultTrue;
    }
    // The view may ask again from inside onSize; the size asked for now is kept apart.
    ViewRect granted = *newSize;
    resizing = true;
    if (onResize) onResize(granted.getWidth(), granted.getHeight());
    // Under kResizeOnly the window changes, but the view is never told its new size.
    if (policy != Policy::kResizeOnly) view->onSize(&granted);
    resizing = false;
    return kResultTrue;
}

} // namespace Vantle::VstHost
