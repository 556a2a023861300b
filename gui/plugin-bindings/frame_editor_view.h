#pragma once

// The plug-in view hosts see: a CFrame embedded in the host's window. It knows nothing of
// the product; an editor built on it supplies the frame. On Linux it embeds in X11, its
// window, events and idle timer on the host's run loop, which the host's IPlugFrame
// provides; on Windows in the host's HWND, with a window and timer of its own. The size is the
// frame's pixel size (view units times zoom times the host's content scale); the host cannot resize
// it freely, only through the zoom. A subclass may build the frame only when the view opens
// (openFrame) and destroy it when it closes.
//
// A new zoom or content scale is a request while the view is attached: resizeView asks the host
// while getSize still answers the old size, and the frame takes the new scale only when the host
// grants it, by calling onSize with that size or by answering kResultTrue. A host that refuses
// leaves the scale in force. [ui]

#include "gui/lib/frame.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <memory>
#include <optional>

namespace VSTGUI
{

class RunLoopBinding;
class Win32Frame;
class X11Frame;

#if defined(_WIN32)
using PlatformWindow = void*;
#else
using PlatformWindow = uint32_t;
#endif

class FrameEditorView : public Steinberg::Vst::EditorView,
                        public Steinberg::IPlugViewContentScaleSupport
{
public:
    // controller may be null; frame is owned from here on.
    FrameEditorView(Steinberg::Vst::EditController* controller, std::unique_ptr<CFrame> frame);
    ~FrameEditorView() override;

    // Null while a subclass that builds its frame on opening is closed.
    CFrame* getFrame() const { return frame.get(); }
    // The zoom of the frame's view units. Taken at once while not attached; attached, once the
    // host grants the new size. True when the factor is in force afterwards, or waits behind a
    // request still under way; false for a factor <= 0 or when the host refused.
    bool setZoomFactor(double factor);
    // The zoom in force.
    double getZoomFactor() const { return inForce.zoom; }
    // The child window while attached, else 0.
    PlatformWindow getPlatformWindow() const;

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

    OBJ_METHODS(FrameEditorView, Steinberg::Vst::EditorView)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::IPlugViewContentScaleSupport)
    END_DEFINE_INTERFACES(Steinberg::Vst::EditorView)
    REFCOUNT_METHODS(Steinberg::Vst::EditorView)

protected:
    // For a subclass that supplies the frame later; size is what the host sees until then.
    FrameEditorView(Steinberg::Vst::EditController* controller, const Steinberg::ViewRect& size);
    // Called before a window is made: true when a frame is ready to show.
    virtual bool openFrame() { return frame != nullptr; }
    // Called after the window is gone.
    virtual void closeFrame() {}
    // The frame shown from now on; applyScale then gives it the zoom.
    void adoptFrame(std::unique_ptr<CFrame> newFrame) { frame = std::move(newFrame); }
    std::unique_ptr<CFrame> releaseFrame() { return std::move(frame); }
    // Gives a newly adopted frame the scale in force, and getSize its size.
    void applyScale();

private:
    struct Scale
    {
        double zoom = 1.;
        double content = 1.;
        bool operator==(const Scale&) const = default;
    };

    // Asks for target and answers whether it is in force afterwards.
    bool requestScale(const Scale& target);
    // Asks the host for the size of scale and takes the scale when the host grants it. False
    // when it refused.
    bool askHost(const Scale& scale);
    void takeScale(const Scale& scale);
    Steinberg::ViewRect sizeAt(const Scale& scale) const;

    std::unique_ptr<CFrame> frame;
#if defined(_WIN32)
    std::unique_ptr<Win32Frame> platform;
#else
    std::unique_ptr<X11Frame> platform;
    std::unique_ptr<RunLoopBinding> binding;
#endif
    // The size in view units, kept for the host's questions while there is no frame.
    Steinberg::ViewRect unitRect;
    Scale inForce;
    // The latest scale asked for; a request made while the host is being asked waits here.
    Scale wanted;
    // While resizeView runs: the scale its size stands for, until onSize grants it.
    std::optional<Scale> awaited;
    Steinberg::ViewRect awaitedSize;
    bool askingHost = false;
};

} // namespace VSTGUI
