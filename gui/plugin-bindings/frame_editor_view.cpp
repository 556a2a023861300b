#include "gui/plugin-bindings/frame_editor_view.h"

#if defined(_WIN32)
#include "gui/platform/win32/win32_frame.h"
#else
#include "gui/platform/linux/run_loop_binding.h"
#include "gui/platform/linux/x11_frame.h"
#endif

#include <cmath>
#include <cstdio>
#include <string>

namespace VSTGUI
{

using Steinberg::kInvalidArgument;
using Steinberg::kResultFalse;
using Steinberg::kResultTrue;
using Steinberg::tresult;
using Steinberg::ViewRect;

namespace
{

bool sameExtent(const ViewRect& a, const ViewRect& b)
{
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight();
}

// The same rounding the platform windows give the frame's pixel size.
int32_t pixelExtent(double pixels)
{
    return static_cast<int32_t>(std::ceil(pixels));
}

} // namespace

FrameEditorView::FrameEditorView(Steinberg::Vst::EditController* controller,
                                 std::unique_ptr<CFrame> frame)
    : EditorView(controller)
    , frame(std::move(frame))
{
    rect = sizeAt(inForce);
    unitRect = rect;
}

FrameEditorView::FrameEditorView(Steinberg::Vst::EditController* controller, const ViewRect& size)
    : EditorView(controller, const_cast<ViewRect*>(&size))
    , unitRect(size)
{
    rect = size;
}

FrameEditorView::~FrameEditorView()
{
    // A host that releases the view without removing it still gets its window back.
    if (isAttached()) removed();
}

PlatformWindow FrameEditorView::getPlatformWindow() const
{
    return platform ? platform->getWindow() : PlatformWindow{};
}

ViewRect FrameEditorView::sizeAt(const Scale& scale) const
{
    const double factor = scale.zoom * scale.content;
    // With a frame, the product the frame itself forms when it zooms.
    const CRect units =
        frame ? frame->getUnitSize() : CRect(0., 0., unitRect.getWidth(), unitRect.getHeight());
    return ViewRect(0, 0, pixelExtent(units.getWidth() * factor),
                    pixelExtent(units.getHeight() * factor));
}

tresult PLUGIN_API FrameEditorView::isPlatformTypeSupported(Steinberg::FIDString type)
{
#if defined(_WIN32)
    if (type && Steinberg::FIDStringsEqual(type, Steinberg::kPlatformTypeHWND)) return kResultTrue;
#else
    if (type && Steinberg::FIDStringsEqual(type, Steinberg::kPlatformTypeX11EmbedWindowID))
        return kResultTrue;
#endif
    return kResultFalse;
}

tresult PLUGIN_API FrameEditorView::attached(void* parent, Steinberg::FIDString type)
{
    if (!parent || isAttached() || isPlatformTypeSupported(type) != kResultTrue)
        return kResultFalse;
    try
    {
        const ViewRect known = rect;
        if (!openFrame() || !frame) return kResultFalse;
#if defined(_WIN32)
        std::string error;
        platform = Win32Frame::create(*frame, static_cast<HWND>(parent), &error);
        if (!platform)
        {
            std::fprintf(stderr, "editor: %s\n", error.c_str());
            closeFrame();
            return kResultFalse;
        }
#else
        Steinberg::FUnknownPtr<Steinberg::Linux::IRunLoop> runLoop(plugFrame);
        std::string error = "the host offers no run loop";
        if (runLoop)
            platform =
                X11Frame::create(*frame, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parent)),
                                 nullptr, &error);
        if (!platform)
        {
            std::fprintf(stderr, "editor: %s\n", error.c_str());
            closeFrame();
            return kResultFalse;
        }
        binding = std::make_unique<RunLoopBinding>(*platform, *runLoop);
#endif
        // A frame built at another size than the one the host knew cannot take that one; the
        // host is asked for the frame's, with getSize answering what it knew meanwhile.
        if (plugFrame && !sameExtent(known, rect))
        {
            const ViewRect built = rect;
            rect = known;
            askHost(inForce);
            rect = built;
        }
        return EditorView::attached(parent, type);
    }
    catch (...)
    {
#if !defined(_WIN32)
        binding.reset();
#endif
        platform.reset();
        closeFrame();
        return Steinberg::kOutOfMemory;
    }
}

tresult PLUGIN_API FrameEditorView::removed()
{
    if (!isAttached()) return kResultFalse;
#if !defined(_WIN32)
    binding.reset();
#endif
    platform.reset();
    closeFrame();
    return EditorView::removed();
}

tresult PLUGIN_API FrameEditorView::onSize(ViewRect* newSize)
{
    if (!newSize) return kInvalidArgument;
    if (awaited && sameExtent(*newSize, awaitedSize))
    {
        const Scale granted = *awaited;
        awaited.reset();
        takeScale(granted);
    }
    // Any other size leaves the frame as it is, neither cropped nor stretched; a host learns the
    // size it can have from checkSizeConstraint.
    return kResultTrue;
}

tresult PLUGIN_API FrameEditorView::checkSizeConstraint(ViewRect* candidate)
{
    if (!candidate) return kInvalidArgument;
    // While the host is being asked, the size asked for is the one it may give.
    const ViewRect allowed = awaited ? awaitedSize : rect;
    candidate->right = candidate->left + allowed.getWidth();
    candidate->bottom = candidate->top + allowed.getHeight();
    return kResultTrue;
}

tresult PLUGIN_API FrameEditorView::setContentScaleFactor(ScaleFactor factor)
{
    if (!(factor > 0.f)) return kInvalidArgument;
    requestScale({wanted.zoom, factor});
    return kResultTrue;
}

bool FrameEditorView::setZoomFactor(double factor)
{
    if (!(factor > 0.)) return false;
    return requestScale({factor, wanted.content});
}

bool FrameEditorView::requestScale(const Scale& target)
{
    wanted = target;
    // Asked from inside the host's resizeView: the request under way asks for it once it ends,
    // since hosts refuse a resizeView nested in their own.
    if (askingHost) return true;
    // The host may release the view from inside resizeView.
    const Steinberg::IPtr<FrameEditorView> keepAlive(this);
    while (!(wanted == inForce))
    {
        const Scale next = wanted;
        if (!plugFrame || !isAttached() || sameExtent(sizeAt(next), rect))
            takeScale(next);
        else if (!askHost(next) && wanted == next)
            wanted = inForce;
    }
    return inForce == target;
}

bool FrameEditorView::askHost(const Scale& scale)
{
    awaitedSize = sizeAt(scale);
    awaited = scale;
    askingHost = true;
    // The host may write into the rectangle it is handed.
    ViewRect asked = awaitedSize;
    const tresult answer = plugFrame->resizeView(this, &asked);
    askingHost = false;
    const bool calledBack = !awaited;
    awaited.reset();
    if (calledBack) return true;
    // A host that resized its window without calling onSize granted the size all the same.
    if (answer != kResultTrue) return false;
    takeScale(scale);
    return true;
}

void FrameEditorView::takeScale(const Scale& scale)
{
    inForce = scale;
    if (frame) frame->setZoom(scale.zoom * scale.content);
    rect = sizeAt(scale);
}

void FrameEditorView::applyScale()
{
    if (frame)
    {
        frame->setZoom(inForce.zoom * inForce.content);
        const CRect units = frame->getUnitSize();
        unitRect = ViewRect(0, 0, pixelExtent(units.getWidth()), pixelExtent(units.getHeight()));
    }
    rect = sizeAt(inForce);
}

} // namespace VSTGUI
