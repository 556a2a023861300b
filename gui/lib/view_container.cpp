/*
 * Keeps a list of owned child views in z-order, where index 0 is drawn first and the last child
 * lies on top, and passes drawing, invalidation and mouse input down through that list. Points and
 * rectangles arrive in this container's parent coordinates and are moved into its own by
 * subtracting size.left and size.top before reaching the children. A press that a child accepts is
 * remembered in mouseDownView, and later move, up and cancel events go to that child alone until
 * the gesture ends or the child is removed. Adding and removing children calls attached and
 * removed only while the container is attached itself, so every child shares its container's
 * attachment state.
 */
#include "gui/lib/view_container.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/draw_context.h"
#include "gui/lib/frame.h"

#include <algorithm>

namespace VSTGUI
{

CViewContainer::CViewContainer(const CRect& size)
    : CView(size)
{
}

CViewContainer::~CViewContainer()
{
    // Deletes the children that are left. removeAll uses removeView instead when the container is
    // still attached, so that deletion goes to the frame.
    removeAll(true);
}

bool CViewContainer::addView(CView* view)
{
    return addView(view, nullptr);
}

bool CViewContainer::addView(CView* view, CView* before)
{
    // A view that already has a parent or a frame is refused, so no view is ever owned by two
    // containers.
    if (!view || view->getParentView() || view->isAttached()) return false;
    auto position = children.end();
    if (before)
        position = std::find_if(children.begin(), children.end(),
                                [before](const auto& child) { return child.get() == before; });
    // If before is not a child, position stays at end() and the view is appended on top.
    CView* added = children.insert(position, std::unique_ptr<CView>(view))->get();
    // The frame link starts out null. attached() below runs only when this container is in a
    // frame's tree, so a child added to a detached container stays detached until the container is
    // attached.
    added->setParentLinks(this, nullptr);
    if (isAttached()) added->attached(this);
    // The child's current size is passed as the old size, so layout containers can place it as a
    // new child.
    onChildViewSizeChanged(added, added->getViewSize());
    added->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    if (!view || !isChild(view)) return false;
    if (view == mouseDownView)
    {
        // It loses the mouse; a gesture in it ends before it leaves.
        mouseDownView = nullptr;
        view->onMouseCancel();
    }
    // What the cancel set off may have removed the view already.
    const auto it = std::find_if(children.begin(), children.end(),
                                 [view](const auto& child) { return child.get() == view; });
    if (it == children.end()) return false;
    view->invalid();
    std::unique_ptr<CView> owned = std::move(*it);
    children.erase(it);
    CFrame* frame = getFrame();
    if (owned->isAttached()) owned->removed(this);
    owned->setParentLinks(nullptr, nullptr);
    // Called with no child and an empty rect, so layout containers can re-stack after a removal.
    onChildViewSizeChanged(nullptr, {});
    // Without withForget the caller takes the view back. With withForget the frame deletes it
    // later when there is one; otherwise owned deletes it when the function returns.
    if (!withForget)
        owned.release();
    else if (frame)
        frame->scheduleDelete(std::move(owned));
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    while (!children.empty())
    {
        CView* last = children.back().get();
        // When nothing is deleted, or the container has no frame, children are taken from the
        // back, so the topmost child goes first.
        if (!withForget || !isAttached())
        {
            // Detached (or dying): no frame to defer to, so the order is simply reversed.
            std::unique_ptr<CView> owned = std::move(children.back());
            children.pop_back();
            if (owned->isAttached()) owned->removed(this);
            owned->setParentLinks(nullptr, nullptr);
            if (!withForget) owned.release();
            continue;
        }
        // removeView may return false if the view was already removed during cancelling. The loop
        // then reads back() again and stays correct.
        removeView(last, withForget);
    }
    mouseDownView = nullptr;
    return true;
}

bool CViewContainer::isChild(const CView* view) const
{
    return getViewIndex(view) >= 0;
}

CView* CViewContainer::getView(uint32_t index) const
{
    // An index out of range gives null rather than failing.
    return index < children.size() ? children[index].get() : nullptr;
}

int32_t CViewContainer::getViewIndex(const CView* view) const
{
    // A linear search, so isChild and getViewIndex take time in proportion to the number of
    // children.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == view) return static_cast<int32_t>(i);
    return -1;
}

bool CViewContainer::changeViewZOrder(CView* view, uint32_t newIndex)
{
    const int32_t index = getViewIndex(view);
    // newIndex must already be a valid index. For [A,B,C], moving A to 2 erases it to give [B,C]
    // and then inserts it to give [B,C,A], so A is on top.
    if (index < 0 || newIndex >= children.size()) return false;
    auto owned = std::move(children[static_cast<size_t>(index)]);
    children.erase(children.begin() + index);
    children.insert(children.begin() + newIndex, std::move(owned));
    view->invalid();
    return true;
}

void CViewContainer::forEachChild(const std::function<void(CView*)>& visit) const
{
    for (const auto& child : children)
        visit(child.get());
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    // Setting the same color again does not repaint.
    if (backgroundColor == color) return;
    backgroundColor = color;
    invalid();
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep, bool mouseEnabledOnly) const
{
    // With the container at (10,20), a point at (15,25) becomes (5,5) in child coordinates.
    const CPoint local(where.x - size.left, where.y - size.top);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = it->get();
        if (!child->isVisible() || !child->getViewSize().pointInside(local)) continue;
        if (mouseEnabledOnly && !child->getMouseEnabled()) continue;
        // When deep and no inner child is hit, the nested container itself is returned.
        if (deep)
            if (auto* container = child->asViewContainer())
                if (CView* inner = container->getViewAt(local, true, mouseEnabledOnly))
                    return inner;
        return child;
    }
    return nullptr;
}

void CViewContainer::setViewSize(const CRect& rect, bool invalid)
{
    const CRect oldSize = size;
    CView::setViewSize(rect, invalid);
    // With autosizing off the container still resizes, but its children keep their sizes.
    if (!autosizing) return;
    // Only the change in size is passed on. For example, 100→120 wide gives dw 20, and a move with
    // no change in size stops at the next check.
    const CCoord dw = size.getWidth() - oldSize.getWidth();
    const CCoord dh = size.getHeight() - oldSize.getHeight();
    if (dw == 0. && dh == 0.) return;
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->parentSizeChanged(dw, dh);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect)
{
    // A background bitmap is drawn even when the container is transparent. The color fill needs
    // both a non-transparent container and a color with alpha above zero.
    if (getDrawBackground())
    {
        // The bitmap keeps its own size; the container shows the part that fits.
        CRect dest(size.getTopLeft(), getBackground()->getSize());
        // A 300x200 bitmap in a 100x50 container is drawn only 100x50, starting at the top left.
        dest.bound(size);
        context->drawBitmap(*getBackground(), dest);
    }
    else if (!getTransparency() && backgroundColor.alpha > 0)
    {
        context->setFillColor(backgroundColor);
        CRect r = updateRect;
        r.bound(size);
        context->drawRect(r, kDrawFilled);
    }
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, size);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    // Drawing is limited to the overlap of the context's clip, the update rect and the container.
    // If that overlap is empty, nothing is drawn, children included.
    CRect clip = context->getClipRect();
    clip.bound(updateRect);
    clip.bound(size);
    if (clip.isEmpty()) return;
    context->saveGlobalState();
    context->setClipRect(clip);
    drawBackgroundRect(context, clip);
    {
        // This transform is in effect only inside this block, so children draw in container
        // coordinates and the translation is gone before the global state is restored.
        CDrawContext::Transform offset(*context,
                                       CGraphicsTransform().translate(size.left, size.top));
        drawChildren(context, CRect(clip).offset(-size.left, -size.top));
    }
    context->restoreGlobalState();
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& localUpdate)
{
    // Each child's alpha multiplies the alpha already in effect, so a child at 0.5 inside a
    // container drawn at 0.5 is drawn at 0.25.
    const float alpha = context->getGlobalAlpha();
    for (size_t i = 0; i < children.size(); ++i)
    {
        CView* child = children[i].get();
        if (!child->isVisible() || child->getAlphaValue() <= 0.f ||
            !child->checkUpdate(localUpdate))
            continue;
        CRect childClip = localUpdate;
        childClip.bound(child->getViewSize());
        if (childClip.isEmpty()) continue;
        context->saveGlobalState();
        // Each child is clipped to its own part of the update rect and gets its own saved state,
        // so a child cannot change the clip or alpha of its siblings.
        context->setClipRect(childClip);
        context->setGlobalAlpha(alpha * child->getAlphaValue());
        child->drawRect(context, childClip);
        context->restoreGlobalState();
    }
}

void CViewContainer::invalidRect(const CRect& rect)
{
    // Nothing is marked dirty while the container is hidden.
    if (!isVisible()) return;
    CRect r = rect;
    // Container coordinates become parent coordinates. With the container at (10,20) and 100x50 in
    // size, rect (0,0,200,200) becomes (10,20,210,220), and bounding trims it to (10,20,110,70).
    r.offset(size.left, size.top);
    r.bound(size);
    if (!r.isEmpty()) CView::invalidRect(r);
}

void CViewContainer::invalid()
{
    // originize gives (0,0,w,h), which is the whole container in its own coordinates.
    invalidRect(CRect(size).originize());
}

bool CViewContainer::attached(CView* parent)
{
    // Children are attached only if the container itself was attached by this call.
    if (!CView::attached(parent)) return false;
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached()) return false;
    // Children are removed before the container's own links are cleared, and any capture held by a
    // child is dropped.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->removed(this);
    mouseDownView = nullptr;
    return CView::removed(parent);
}

bool CViewContainer::hitTest(const CPoint& where, const CButtonState& buttons)
{
    return CView::hitTest(where, buttons);
}

CView* CViewContainer::childForMouse(const CPoint& local, const CButtonState& buttons) const
{
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = it->get();
        if (child->isVisible() && child->getMouseEnabled() && child->hitTest(local, buttons))
            return child;
    }
    return nullptr;
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Each child gets its own copy p below, so a change one child makes to the point does not
    // reach the children beneath it.
    CPoint local(where.x - size.left, where.y - size.top);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = it->get();
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        CPoint p = local;
        const CMouseEventResult result = child->onMouseDown(p, buttons);
        if (result == kMouseEventHandled)
        {
            // Only a fully handled press captures the mouse. A press handled without needing moved
            // or up events ends routing with no capture.
            mouseDownView = child;
            return result;
        }
        if (result == kMouseDownEventHandledButDontNeedMovedOrUpEvents) return result;
        // A view that did not take the press passes it to what lies below only when see-through.
        if (!child->getTransparency() && child->asViewContainer() == nullptr) return result;
    }
    return kMouseEventNotHandled;
}

// The capture is cleared before the child is called, so a child that removes itself or starts
// another press does not find a stale capture.
CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView) return kMouseEventNotHandled;
    CView* view = mouseDownView;
    mouseDownView = nullptr;
    CPoint p(where.x - size.left, where.y - size.top);
    view->onMouseUp(p, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint local(where.x - size.left, where.y - size.top);
    // While a press is captured, every move goes to that child. Any result other than handled, not
    // implemented or not handled ends the capture, yet the move is still reported as handled.
    if (mouseDownView)
    {
        CPoint p = local;
        const CMouseEventResult result = mouseDownView->onMouseMoved(p, buttons);
        if (result != kMouseEventHandled && result != kMouseEventNotImplemented &&
            result != kMouseEventNotHandled)
            mouseDownView = nullptr;
        return kMouseEventHandled;
    }
    // With no capture, hover moves go to the topmost child that takes the mouse.
    if (CView* child = childForMouse(local, buttons)) return child->onMouseMoved(local, buttons);
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    if (!mouseDownView) return kMouseEventNotHandled;
    CView* view = mouseDownView;
    mouseDownView = nullptr;
    view->onMouseCancel();
    return kMouseEventHandled;
}

// Uses the same pass-through rule as onMouseDown: a wheel event that was not taken reaches lower
// children only past transparent views or containers.
bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis,
                             const float& distance, const CButtonState& buttons)
{
    const CPoint local(where.x - size.left, where.y - size.top);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = it->get();
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        if (child->onWheel(local, axis, distance, buttons)) return true;
        if (!child->getTransparency() && child->asViewContainer() == nullptr) return false;
    }
    return false;
}

// The default does nothing. Subclasses that lay out their children override it.
void CViewContainer::onChildViewSizeChanged(CView* /*child*/, const CRect& /*oldSize*/) {}

} // namespace VSTGUI
