#pragma once

#include "gui/lib/control_value_observer_list.h"
#include "gui/lib/graphics_transform.h"
#include "gui/lib/mouse_observer.h"
#include "gui/lib/view_container.h"

#include <functional>
#include <memory>
#include <vector>

namespace VSTGUI
{

// How a window shows the frame: told where to repaint and what size to take, in pixels.
class IPlatformFrame
{
public:
    virtual ~IPlatformFrame() = default;
    virtual void invalidRect(const CRect& pixels) = 0;
    virtual void setSize(const CRect& pixels) = 0;
};

enum CKnobMode : int32_t
{
    kCircularMode = 0,
    kRelativCircularMode,
    kLinearMode,
};

// The root of the view tree. Its own size is in pixels (the zoomed size); its
// children live in view units and the zoom is one transform here. It gathers
// dirty rectangles and paints only when asked (render/paint), dispatches the
// platform's pixel-coordinate events, tracks the views under the mouse and
// keeps the modal view that pop-ups use. The view that takes a press owns the
// mouse until a button of that press is released: other buttons pressed
// meanwhile reach nobody, and a view that loses the mouse otherwise (removed,
// a modal view opening, the window losing it) is told by onMouseCancel.
class CFrame : public CViewContainer
{
public:
    explicit CFrame(const CRect& size, IPlatformFrame* platformFrame = nullptr);
    ~CFrame() override;

    void setPlatformFrame(IPlatformFrame* platform) { platformFrame = platform; }
    IPlatformFrame* getPlatformFrame() const { return platformFrame; }

    // Scales the frame's pixel size and the drawing of every view; false for zoom <= 0.
    bool setZoom(double zoomFactor);
    double getZoom() const { return zoom; }
    // Frame units to pixels.
    CGraphicsTransform getTransform() const;
    // The frame's area in view units.
    CRect getUnitSize() const;

    void setKnobMode(int32_t mode) { knobMode = mode; }
    int32_t getKnobMode() const { return knobMode; }

    // rect is in frame units.
    void invalidRect(const CRect& rect) override;
    void invalid() override;
    bool hasDirtyRegion() const { return !dirty.empty(); }
    // Union of the dirty rectangles, in pixels.
    CRect getDirtyRect() const;
    const std::vector<CRect>& getDirtyRects() const { return dirty; }
    // Draws the part of the frame within pixelRect into a context whose unit is one pixel.
    void paint(CDrawContext& context, const CRect& pixelRect);
    // Paints the dirty region and clears it; returns what was painted (empty when nothing).
    CRect render(CDrawContext& context);

    void registerMouseObserver(IMouseObserver* observer);
    void unregisterMouseObserver(IMouseObserver* observer);
    void registerControlValueObserver(IControlValueObserver* observer);
    void unregisterControlValueObserver(IControlValueObserver* observer);
    // Called by a control of this tree when it joins it or its value changes.
    void onControlValueChanged(CControl* control);

    // The modal view lies above everything and receives every mouse and key
    // event; the frame owns it. Passing null closes the current one.
    bool setModalView(CView* view);
    CView* getModalView() const { return modalView; }
    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }

    // Platform entry points; positions in pixels.
    CMouseEventResult platformOnMouseDown(CPoint where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseMoved(CPoint where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseUp(CPoint where, const CButtonState& buttons);
    // The window or the host took the mouse away (capture lost, the editor closing): the view
    // that owns it ends its gesture as if the press had been cancelled.
    void platformOnMouseCancel();
    void platformOnMouseExited();
    bool platformOnMouseWheel(CPoint where, CMouseWheelAxis axis, float distance,
                              const CButtonState& buttons);
    bool platformOnKeyDown(VstKeyCode& keyCode);

    // A view leaves the tree: forget every reference to it.
    void onViewRemoved(CView* view);
    // Deletes the view once the current event is dispatched (at once when idle).
    void scheduleDelete(std::unique_ptr<CView> view);

    // rect is in pixels; children follow the change in view units.
    void setViewSize(const CRect& rect, bool invalid = true) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;

private:
    class DispatchScope;

    CPoint toUnits(CPoint pixels) const;
    // A view took a press and has not yet seen its release.
    bool mouseIsOwned() const { return capture || getMouseDownView(); }
    void updateMouseViews(const CPoint& where, const CButtonState& buttons);
    void forEachObserver(const std::function<void(IMouseObserver*)>& call);
    // Converts where to units and shows the event to the observers; true when one consumed it.
    bool observe(EventType type, CPoint& where, const CButtonState& buttons,
                 float wheelDelta = 0.f);
    void notifyExited(CView* view, CPoint where, const CButtonState& buttons);
    void notifyEntered(CView* view, CPoint where, const CButtonState& buttons);
    void flushDeletes();

    IPlatformFrame* platformFrame;
    double zoom = 1.;
    int32_t knobMode = kCircularMode;
    std::vector<CRect> dirty;
    std::vector<IMouseObserver*> observers;
    ControlValueObserverList valueObservers;
    std::vector<CView*> mouseViews;
    std::vector<std::unique_ptr<CView>> pendingDeletes;
    CView* capture = nullptr;
    CView* modalView = nullptr;
    CView* focusView = nullptr;
    // The buttons of the press that made a view own the mouse.
    int32_t gestureButtons = 0;
    int dispatchDepth = 0;
};

} // namespace VSTGUI
