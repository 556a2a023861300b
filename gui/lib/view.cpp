/*
 * Base view behaviour: geometry, visibility and repaint requests, listener and attribute
 * bookkeeping, parent links, coordinate conversion, and do-nothing event handlers for subclasses
 * to override. Repaint requests travel upwards through invalidRect from parent to parent. Size
 * changes are reported to the parent container after they take effect.
 */
#include "gui/lib/view.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/controls/control_listener.h"
#include "gui/lib/draw_context.h"
#include "gui/lib/frame.h"
#include "gui/lib/view_listener.h"

#include <algorithm>

namespace VSTGUI
{

CView::CView(const CRect& size)
    : size(size)
    , mouseableArea(size)
{
}

CView::~CView()
{
    // A listener may unregister from inside the call.
    const auto listeners = std::move(viewListeners);
    // Listeners are told from a moved-out copy, so each one registered at that moment hears once
    // even if the list changes meanwhile.
    for (IViewListener* listener : listeners)
        listener->viewWillDelete(this);
}

void CView::registerViewListener(IViewListener* listener)
{
    // Null and already registered listeners are ignored, so a single unregister always removes a
    // listener.
    if (listener &&
        std::find(viewListeners.begin(), viewListeners.end(), listener) == viewListeners.end())
        viewListeners.push_back(listener);
}

void CView::unregisterViewListener(IViewListener* listener)
{
    std::erase(viewListeners, listener);
}

void CView::setViewSize(const CRect& rect, bool invalid)
{
    if (rect == size) return;
    const CRect oldSize = size;
    // Invalidating both before and after the change repaints the old area and the new one.
    if (invalid) this->invalid();
    size = rect;
    // Any custom hit area is lost here, so hitTest uses the full new rectangle.
    mouseableArea = rect;
    if (invalid) this->invalid();
    if (auto* parent = getParentContainer()) parent->onChildViewSizeChanged(this, oldSize);
}

void CView::parentSizeChanged(CCoord dw, CCoord dh)
{
    if ((dw == 0. && dh == 0.) || autosizeFlags == kAutosizeNone) return;
    CRect r = size;
    // Right alone moves the view by dw, while right with left stretches it. For example, a parent
    // that grows by 10 turns (0,0,50,20) into (10,0,60,20) or into (0,0,60,20).
    if (autosizeFlags & kAutosizeRight)
    {
        if (!(autosizeFlags & kAutosizeLeft)) r.left += dw;
        r.right += dw;
    }
    if (autosizeFlags & kAutosizeBottom)
    {
        if (!(autosizeFlags & kAutosizeTop)) r.top += dh;
        r.bottom += dh;
    }
    setViewSize(r, true);
}

void CView::draw(CDrawContext* context)
{
    if (background) context->drawBitmap(*background, size);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/)
{
    draw(context);
}

void CView::invalidRect(const CRect& rect)
{
    // Requests stop at a hidden view or at one without a parent.
    if (parentView && visible) parentView->invalidRect(rect);
}

void CView::setVisible(bool state)
{
    if (visible == state) return;
    // The view is invalidated while still visible, since invalidRect ignores hidden views. When
    // showing, the invalidate waits until the view is visible.
    if (!state) invalid();
    visible = state;
    if (state) invalid();
}

void CView::setTransparency(bool state)
{
    if (transparent == state) return;
    transparent = state;
    invalid();
}

void CView::setAlphaValue(float alpha)
{
    // The value is clamped first, so 1.5 stores 1 and a second 1.5 changes nothing.
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (alphaValue == alpha) return;
    alphaValue = alpha;
    invalid();
}

void CView::setBackground(SharedPointer<CBitmap> bitmap)
{
    if (background == bitmap) return;
    background = std::move(bitmap);
    invalid();
}

CViewContainer* CView::getParentContainer() const
{
    return parentView ? parentView->asViewContainer() : nullptr;
}

void CView::setParentLinks(CView* parent, CFrame* owningFrame)
{
    parentView = parent;
    frame = owningFrame;
}

bool CView::attached(CView* parent)
{
    // Refuses a second attach and any parent that is not yet in a frame.
    if (isAttached() || !parent || !parent->getFrame()) return false;
    setParentLinks(parent, parent->getFrame());
    return true;
}

bool CView::removed(CView* /*parent*/)
{
    if (!isAttached()) return false;
    // The frame hears of the removal before the link to it is dropped.
    frame->onViewRemoved(this);
    frame = nullptr;
    return true;
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    // Recurses up through the parent containers that have a parent themselves, removing each one's
    // left and top. The topmost container adds no offset.
    if (const auto* parent = getParentContainer(); parent && parent->getParentView())
    {
        parent->frameToLocal(point);
        point.offset(-parent->getViewSize().left, -parent->getViewSize().top);
    }
    return point;
}

CPoint& CView::localToFrame(CPoint& point) const
{
    if (const auto* parent = getParentContainer(); parent && parent->getParentView())
    {
        point.offset(parent->getViewSize().left, parent->getViewSize().top);
        parent->localToFrame(point);
    }
    return point;
}

bool CView::hitTest(const CPoint& where, const CButtonState& /*buttons*/)
{
    return mouseableArea.pointInside(where);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseCancel()
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&)
{
    return false;
}

int32_t CView::onKeyDown(VstKeyCode&)
{
    return -1;
}

int32_t CView::onKeyUp(VstKeyCode&)
{
    return -1;
}

void CView::setAttribute(std::string_view key, std::string value)
{
    attributes.insert_or_assign(std::string(key), std::move(value));
}

const std::string* CView::getAttribute(std::string_view key) const
{
    const auto it = attributes.find(key);
    // Returns null when the key is absent, and otherwise a pointer into the stored value.
    return it == attributes.end() ? nullptr : &it->second;
}

void CView::setController(std::unique_ptr<IControlListener> value)
{
    // Takes ownership and destroys any previous controller.
    controller = std::move(value);
}

} // namespace VSTGUI
