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

FrameEditorView::FrameEditorView(Steinberg::Vst::EditController* controller,
                                 std::unique_ptr<CFrame> frame)
    : EditorView(controller)
    , frame(std::move(frame))
{
    rect = frameRect();
    unitRect = rect;
}

FrameEditorView::FrameEditorView(Steinberg::Vst::EditController* controller,
                                 const Steinberg::ViewRect& size)
    : EditorView(controller, const_cast<Steinberg::ViewRect*>(&size))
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

Steinberg::ViewRect FrameEditorView::frameRect() const
{
    if (!frame) return rect;
    return Steinberg::ViewRect(0, 0, static_cast<int32_t>(std::ceil(frame->getWidth())),
                               static_cast<int32_t>(std::ceil(frame->getHeight())));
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

tresult PLUGIN_API FrameEditorView::onSize(Steinberg::ViewRect* newSize)
{
    if (!newSize) return kInvalidArgument;
    // The frame decides the size; a host that asks for another gets the frame's.
    rect = frameRect();
    return kResultTrue;
}

tresult PLUGIN_API FrameEditorView::checkSizeConstraint(Steinberg::ViewRect* candidate)
{
    if (!candidate) return kInvalidArgument;
    const Steinberg::ViewRect fixed = frameRect();
    candidate->right = candidate->left + fixed.getWidth();
    candidate->bottom = candidate->top + fixed.getHeight();
    return kResultTrue;
}

tresult PLUGIN_API FrameEditorView::setContentScaleFactor(ScaleFactor factor)
{
    if (!(factor > 0.f)) return kInvalidArgument;
    contentScale = factor;
    applyScale();
    return kResultTrue;
}

bool FrameEditorView::setZoomFactor(double factor)
{
    if (!(factor > 0.)) return false;
    zoomFactor = factor;
    applyScale();
    return true;
}

void FrameEditorView::applyScale()
{
    const Steinberg::ViewRect before = rect;
    const double scale = zoomFactor * contentScale;
    Steinberg::ViewRect after;
    if (frame)
    {
        frame->setZoom(scale);
        after = frameRect();
        const CRect units = frame->getUnitSize();
        unitRect = Steinberg::ViewRect(0, 0, static_cast<int32_t>(std::ceil(units.getWidth())),
                                       static_cast<int32_t>(std::ceil(units.getHeight())));
    }
    else
        after =
            Steinberg::ViewRect(0, 0, static_cast<int32_t>(std::ceil(unitRect.getWidth() * scale)),
                                static_cast<int32_t>(std::ceil(unitRect.getHeight() * scale)));
    rect = after;
    if (plugFrame &&
        (after.getWidth() != before.getWidth() || after.getHeight() != before.getHeight()))
        plugFrame->resizeView(this, &after);
}

} // namespace VSTGUI
