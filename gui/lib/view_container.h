#pragma once

#include "gui/lib/color.h"
#include "gui/lib/view.h"

#include <functional>
#include <memory>
#include <vector>

namespace VSTGUI
{

// A view that owns child views, in z-order (the last added lies on top). The
// children's sizes are in this container's coordinates (origin at its top left).
class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    // Takes ownership; false when view is null or already has a parent.
    bool addView(CView* view);
    bool addView(CView* view, CView* before);
    // Deletes the view when withForget, else hands ownership back to the caller.
    bool removeView(CView* view, bool withForget = true);
    bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    uint32_t getNbViews() const { return static_cast<uint32_t>(children.size()); }
    CView* getView(uint32_t index) const;
    int32_t getViewIndex(const CView* view) const;
    bool changeViewZOrder(CView* view, uint32_t newIndex);
    void forEachChild(const std::function<void(CView*)>& visit) const;

    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }
    // Whether children follow this container's size changes by their autosize flags.
    void setAutosizingEnabled(bool state) { autosizing = state; }
    bool getAutosizingEnabled() const { return autosizing; }

    // The topmost visible child under where (this container's parent
    // coordinates); descends into containers when deep.
    CView* getViewAt(const CPoint& where, bool deep = false, bool mouseEnabledOnly = false) const;

    void setViewSize(const CRect& rect, bool invalid = true) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void draw(CDrawContext* context) override;
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);
    // rect is in this container's coordinates.
    void invalidRect(const CRect& rect) override;
    void invalid() override;

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CViewContainer* asViewContainer() override { return this; }

    bool hitTest(const CPoint& where, const CButtonState& buttons = {}) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    // A child changed its size; layout containers re-stack here.
    virtual void onChildViewSizeChanged(CView* child, const CRect& oldSize);

    // The topmost child that takes the mouse at local (this container's coordinates).
    CView* childForMouse(const CPoint& local, const CButtonState& buttons) const;
    // The child that took the current press, if any.
    CView* getMouseDownView() const { return mouseDownView; }

protected:
    // localUpdate is in this container's coordinates.
    void drawChildren(CDrawContext* context, const CRect& localUpdate);

private:
    std::vector<std::unique_ptr<CView>> children;
    CView* mouseDownView = nullptr;
    CColor backgroundColor = kBlackCColor;
    bool autosizing = true;
};

} // namespace VSTGUI
