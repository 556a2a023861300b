/*
 * Runs the root of the view tree. Pixel events enter through the platformOn methods, which open a
 * DispatchScope, show the event to observers in frame units and refresh the chain of views under
 * the mouse. The event then goes to the captured view, the modal view or the children.
 * Invalidations become merged pixel rectangles that render repaints through the zoom, and views
 * deleted mid-dispatch wait until the outermost scope ends.
 */
#include "gui/lib/frame.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/draw_context.h"

#include <algorithm>

namespace VSTGUI
{
namespace
{

// Beyond this many separate rectangles one union repaints faster than the list.
constexpr size_t kMaxDirtyRects = 32;

// Only these three buttons make up a gesture; buttons 4 and 5 and the modifier bits never make a
// view own the mouse.
constexpr int32_t kMouseButtons = kLButton | kMButton | kRButton;

bool contains(const std::vector<CView*>& views, const CView* view)
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

} // namespace

// Views removed while an event is being dispatched may still be on the call
// stack; their deletion waits until the outermost dispatch returns.
class CFrame::DispatchScope
{
public:
    explicit DispatchScope(CFrame& frame)
        : frame(frame)
    {
        // Counts nesting, since a handler may re-enter a platform entry point; only the outermost
        // scope frees views.
        ++frame.dispatchDepth;
    }
    ~DispatchScope()
    {
        if (--frame.dispatchDepth == 0) frame.flushDeletes();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    CFrame& frame;
};

CFrame::CFrame(const CRect& size, IPlatformFrame* platformFrame)
    : CViewContainer(size)
    , platformFrame(platformFrame)
{
    setParentLinks(nullptr, this);
}

CFrame::~CFrame()
{
    // The raised depth makes any scheduleDelete during teardown queue its view, and all queued
    // views are freed together afterwards.
    ++dispatchDepth;
    modalView = nullptr;
    focusView = nullptr;
    removeAll(true);
    --dispatchDepth;
    flushDeletes();
    setParentLinks(nullptr, nullptr);
}

bool CFrame::setZoom(double zoomFactor)
{
    // Units are read before the zoom changes, so the unit size stays and the pixels scale: 400x300
    // pixels at zoom 1 become 600x450 at 1.5.
    if (zoomFactor <= 0.) return false;
    if (zoomFactor == zoom) return true;
    const CRect units = getUnitSize();
    zoom = zoomFactor;
    size = CRect(size.left, size.top, size.left + units.getWidth() * zoom,
                 size.top + units.getHeight() * zoom);
    mouseableArea = size;
    if (platformFrame) platformFrame->setSize(size);
    // Old dirty rectangles are in old pixels, so invalid() marks the whole new area instead.
    dirty.clear();
    invalid();
    return true;
}

void CFrame::setViewSize(const CRect& rect, bool invalid)
{
    if (rect == size) return;
    const CRect oldUnits = getUnitSize();
    size = rect;
    mouseableArea = rect;
    if (platformFrame) platformFrame->setSize(size);
    const CRect units = getUnitSize();
    if (getAutosizingEnabled())
        forEachChild(
            [&](CView* child)
            {
                // Children get the change in units: at zoom 2, going from 400 to 600 pixels wide
                // is a width change of +100.
                child->parentSizeChanged(units.getWidth() - oldUnits.getWidth(),
                                         units.getHeight() - oldUnits.getHeight());
            });
    if (invalid) this->invalid();
}

CGraphicsTransform CFrame::getTransform() const
{
    return CGraphicsTransform().scale(zoom, zoom);
}

CRect CFrame::getUnitSize() const
{
    return {0., 0., size.getWidth() / zoom, size.getHeight() / zoom};
}

CPoint CFrame::toUnits(CPoint pixels) const
{
    return getTransform().inverse().transform(pixels);
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect pixels = getTransform().transform(rect);
    pixels.makeIntegral();
    // The rect is cut to the frame's pixel area, so a rect wholly outside adds nothing.
    pixels.bound(CRect(0., 0., size.getWidth(), size.getHeight()));
    if (pixels.isEmpty()) return;
    // Merge with every rectangle it touches, then again with what the union touches.
    for (bool merged = true; merged;)
    {
        merged = false;
        // The scan restarts after each merge, because erase invalidates the iterator and the grown
        // union may touch rectangles already passed.
        for (auto it = dirty.begin(); it != dirty.end(); ++it)
        {
            if (it->rectOverlap(pixels))
            {
                pixels.unite(*it);
                dirty.erase(it);
                merged = true;
                break;
            }
        }
    }
    dirty.push_back(pixels);
    if (dirty.size() > kMaxDirtyRects)
    {
        const CRect all = getDirtyRect();
        dirty.assign(1, all);
    }
    // The platform is told about the merged rectangle, not the one that was asked for.
    if (platformFrame) platformFrame->invalidRect(pixels);
}

void CFrame::invalid()
{
    invalidRect(getUnitSize());
}

CRect CFrame::getDirtyRect() const
{
    CRect all;
    for (const CRect& r : dirty)
        all.unite(r);
    return all;
}

void CFrame::paint(CDrawContext& context, const CRect& pixelRect)
{
    CRect area = pixelRect;
    area.bound(CRect(0., 0., size.getWidth(), size.getHeight()));
    if (area.isEmpty()) return;
    // The state is saved before the pixel clip is set, and the zoom scope closes before the
    // restore, so both pushes pop in order.
    context.saveGlobalState();
    context.setClipRect(area);
    {
        CDrawContext::Transform zoomed(context, getTransform());
        drawRect(&context, getTransform().inverse().transform(area));
    }
    context.restoreGlobalState();
}

CRect CFrame::render(CDrawContext& context)
{
    if (dirty.empty()) return {};
    // Taken out first so that views invalidating while painting fill a fresh list for the next
    // render.
    const std::vector<CRect> region = std::move(dirty);
    dirty.clear();
    CRect painted;
    for (const CRect& r : region)
    {
        paint(context, r);
        painted.unite(r);
    }
    return painted;
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect)
{
    // The clip in local units, intersected with the update and the frame's unit area.
    CRect clip = context->getClipRect();
    clip.bound(updateRect);
    clip.bound(getUnitSize());
    if (clip.isEmpty()) return;
    // A background bitmap is drawn at the origin at its own size; otherwise the colour fills the
    // clip unless the frame is transparent or the colour's alpha is 0.
    if (getDrawBackground())
        context->drawBitmap(*getBackground(), CRect(CPoint(), getBackground()->getSize()));
    else if (!getTransparency() && getBackgroundColor().alpha > 0)
    {
        context->setFillColor(getBackgroundColor());
        context->drawRect(clip, kDrawFilled);
    }
    drawChildren(context, clip);
}

void CFrame::registerMouseObserver(IMouseObserver* observer)
{
    if (observer && !std::count(observers.begin(), observers.end(), observer))
        observers.push_back(observer);
}

void CFrame::unregisterMouseObserver(IMouseObserver* observer)
{
    std::erase(observers, observer);
}

void CFrame::forEachObserver(const std::function<void(IMouseObserver*)>& call)
{
    // An observer may unregister itself or another one from inside the call.
    const auto current = observers;
    // Iterates a copy and skips observers removed meanwhile; observers added during the loop wait
    // for the next event.
    for (IMouseObserver* observer : current)
        if (std::count(observers.begin(), observers.end(), observer)) call(observer);
}

bool CFrame::observe(EventType type, CPoint& where, const CButtonState& buttons, float wheelDelta)
{
    where = toUnits(where);
    // where was converted in place above, so every caller goes on in frame units; an observer sets
    // consumed to stop the event.
    MouseEvent event{type, where, buttons, wheelDelta};
    forEachObserver([&](IMouseObserver* observer) { observer->onMouseEvent(event, this); });
    return event.consumed;
}

void CFrame::notifyExited(CView* view, CPoint where, const CButtonState& buttons)
{
    // where is a copy, turned into the view's own coordinates; the view hears first, then the
    // observers.
    view->frameToLocal(where);
    view->onMouseExited(where, buttons);
    forEachObserver([&](IMouseObserver* observer) { observer->onMouseExited(view, this); });
}

void CFrame::notifyEntered(CView* view, CPoint where, const CButtonState& buttons)
{
    view->frameToLocal(where);
    view->onMouseEntered(where, buttons);
    forEachObserver([&](IMouseObserver* observer) { observer->onMouseEntered(view, this); });
}

bool CFrame::setModalView(CView* view)
{
    if (view)
    {
        if (modalView) return false;
        // Everything goes to the modal view from now on, the end of a drag included.
        if (mouseIsOwned()) onMouseCancel();
        if (!addView(view)) return false;
        modalView = view;
        return true;
    }
    if (CView* old = modalView)
    {
        modalView = nullptr;
        // Capture is cleared before removal so that no later move or release reaches the closed
        // view.
        if (capture == old) capture = nullptr;
        removeView(old, true);
    }
    return true;
}

void CFrame::setFocusView(CView* view)
{
    // Views of another frame are refused; null clears the focus.
    if (view && view->getFrame() != this) return;
    focusView = view;
}

void CFrame::registerControlValueObserver(IControlValueObserver* observer)
{
    valueObservers.add(observer);
}

void CFrame::unregisterControlValueObserver(IControlValueObserver* observer)
{
    valueObservers.remove(observer);
}

void CFrame::onControlValueChanged(CControl* control)
{
    valueObservers.notify(control);
}

void CFrame::onViewRemoved(CView* view)
{
    // Every raw pointer to the view is dropped, so no later event reaches it.
    std::erase(mouseViews, view);
    if (modalView == view) modalView = nullptr;
    if (focusView == view) focusView = nullptr;
    if (capture == view) capture = nullptr;
}

void CFrame::scheduleDelete(std::unique_ptr<CView> view)
{
    // When idle, the parameter goes out of scope here and deletes the view at once.
    if (dispatchDepth > 0) pendingDeletes.push_back(std::move(view));
}

void CFrame::flushDeletes()
{
    while (!pendingDeletes.empty())
    {
        // Moved out before destruction so the views die outside pendingDeletes; the loop repeats
        // until the list stays empty.
        auto doomed = std::move(pendingDeletes);
        pendingDeletes.clear();
        doomed.clear();
    }
}

void CFrame::updateMouseViews(const CPoint& where, const CButtonState& buttons)
{
    std::vector<CView*> chain;
    if (modalView)
    {
        // With a modal view open, the chain is that view alone, or empty when the hit test misses.
        if (modalView->hitTest(where, buttons)) chain.push_back(modalView);
    }
    else
    {
        CViewContainer* container = this;
        CPoint local = where;
        while (CView* child = container->childForMouse(local, buttons))
        {
            chain.push_back(child);
            container = child->asViewContainer();
            if (!container) break;
            // The chain runs from outermost to innermost, and each step moves the point into the
            // child's coordinates.
            local.offset(-child->getViewSize().left, -child->getViewSize().top);
        }
    }
    const std::vector<CView*> old = mouseViews;
    mouseViews = chain;
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        if (!contains(chain, *it) && (*it)->isAttached()) notifyExited(*it, where, buttons);
    for (CView* view : chain)
        if (!contains(old, view) && contains(mouseViews, view)) notifyEntered(view, where, buttons);
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (modalView)
    {
        CView* modal = modalView;
        CPoint p = where;
        const CMouseEventResult result = modal->onMouseDown(p, buttons);
        // The modal view gets capture only when it handled the press and did not close itself
        // while doing so.
        capture = (result == kMouseEventHandled && modalView == modal) ? modal : nullptr;
        return result;
    }
    const CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    // After dispatch, focus goes to the innermost view under the mouse that wants it; if none
    // wants it, the focus is unchanged.
    for (auto it = mouseViews.rbegin(); it != mouseViews.rend(); ++it)
        if ((*it)->getWantsFocus())
        {
            focusView = *it;
            break;
        }
    return result;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (capture)
    {
        CPoint p = where;
        return capture->onMouseMoved(p, buttons);
    }
    if (modalView)
    {
        CPoint p = where;
        return modalView->onMouseMoved(p, buttons);
    }
    return CViewContainer::onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (CView* view = capture)
    {
        // Cleared before the call so that a nested event in the handler cannot reach the view
        // again.
        capture = nullptr;
        CPoint p = where;
        return view->onMouseUp(p, buttons);
    }
    // A press that opened the modal view may be released over it (press, drag, release).
    if (CView* modal = modalView; modal && !getMouseDownView())
    {
        CPoint p = where;
        return modal->onMouseUp(p, buttons);
    }
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseCancel()
{
    gestureButtons = 0;
    if (CView* view = capture)
    {
        capture = nullptr;
        return view->onMouseCancel();
    }
    return CViewContainer::onMouseCancel();
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint where, const CButtonState& buttons)
{
    DispatchScope scope(*this);
    if (mouseIsOwned())
    {
        // A second button while the first is held: the view that owns the mouse keeps it.
        if (buttons & gestureButtons) return kMouseEventHandled;
        // The release of the gesture's button never came (a grab elsewhere took it).
        onMouseCancel();
    }
    // Observers see the press only once no view owns the mouse, and a press they consume reaches
    // no view.
    if (observe(EventType::MouseDown, where, buttons)) return kMouseEventHandled;
    updateMouseViews(where, buttons);
    const CMouseEventResult result = onMouseDown(where, buttons);
    // Recorded only when a view took the press: a kept left press gives kLButton, and one that
    // nobody kept gives 0.
    gestureButtons = mouseIsOwned() ? buttons() & kMouseButtons : 0;
    return result;
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint where, const CButtonState& buttons)
{
    DispatchScope scope(*this);
    if (observe(EventType::MouseMove, where, buttons)) return kMouseEventHandled;
    // While a press is held the views under the mouse stay as they were.
    if (!capture && !getMouseDownView()) updateMouseViews(where, buttons);
    return onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint where, const CButtonState& buttons)
{
    DispatchScope scope(*this);
    const bool owned = mouseIsOwned();
    // With kLButton as the gesture, a release reporting only kRButton is swallowed, and one
    // reporting kLButton ends the gesture.
    const int32_t released = buttons() & kMouseButtons;
    // The release of a button pressed during the gesture ends nothing.
    if (owned && released && gestureButtons && !(released & gestureButtons))
        return kMouseEventHandled;
    // An observer may look at the end of a gesture but not keep it from its view.
    if (observe(EventType::MouseUp, where, buttons) && !owned) return kMouseEventHandled;
    gestureButtons = 0;
    const CMouseEventResult result = onMouseUp(where, buttons);
    // The hit test after the release runs without the left, middle and right bits, so the chain
    // follows the hover.
    updateMouseViews(where, CButtonState(buttons() & ~(kLButton | kMButton | kRButton)));
    return result;
}

void CFrame::platformOnMouseCancel()
{
    DispatchScope scope(*this);
    if (mouseIsOwned()) onMouseCancel();
}

void CFrame::platformOnMouseExited()
{
    DispatchScope scope(*this);
    const std::vector<CView*> old = std::move(mouseViews);
    mouseViews.clear();
    // Every view under the mouse exits, innermost first, with no position and no buttons.
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        if ((*it)->isAttached()) notifyExited(*it, {}, {});
}

bool CFrame::platformOnMouseWheel(CPoint where, CMouseWheelAxis axis, float distance,
                                  const CButtonState& buttons)
{
    DispatchScope scope(*this);
    if (observe(EventType::MouseWheel, where, buttons, distance)) return true;
    // where is already in frame units here, because observe converted it.
    if (modalView) return modalView->onWheel(where, axis, distance, buttons);
    return onWheel(where, axis, distance, buttons);
}

bool CFrame::platformOnKeyDown(VstKeyCode& keyCode)
{
    DispatchScope scope(*this);
    // Keys go to the modal view, else to the focus view; a positive result counts as handled, and
    // no target means unhandled.
    if (CView* target = modalView ? modalView : focusView) return target->onKeyDown(keyCode) > 0;
    return false;
}

} // namespace VSTGUI
