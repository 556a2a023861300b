#pragma once

#include "gui/lib/events.h"
#include "gui/lib/rect.h"
#include "gui/lib/shared_pointer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VSTGUI
{

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;
class IControlListener;
class IViewListener;

// Which of the parent's edges a view follows when the parent is resized.
enum CViewAutosizing : int32_t
{
    kAutosizeNone = 0,
    kAutosizeLeft = 1 << 0,
    kAutosizeTop = 1 << 1,
    kAutosizeRight = 1 << 2,
    kAutosizeBottom = 1 << 3,
    kAutosizeColumn = 1 << 4,
    kAutosizeRow = 1 << 5,
    kAutosizeAll = kAutosizeLeft | kAutosizeTop | kAutosizeRight | kAutosizeBottom,
};

// A rectangle of the view tree. Its size is in its parent's coordinates, and so
// is every point its mouse methods receive. Setters never paint: they mark the
// area dirty and the frame paints it on its own schedule.
class CView
{
public:
    explicit CView(const CRect& size);
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    const CRect& getMouseableArea() const { return mouseableArea; }
    void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    void setAutosizeFlags(int32_t flags) { autosizeFlags = flags; }
    int32_t getAutosizeFlags() const { return autosizeFlags; }
    // Called after the parent's size changed by (dw, dh).
    virtual void parentSizeChanged(CCoord dw, CCoord dh);

    virtual void draw(CDrawContext* context);
    // updateRect is in the parent's coordinates, already within this view.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool checkUpdate(const CRect& updateRect) const { return updateRect.rectOverlap(size); }
    virtual void invalid() { invalidRect(size); }
    // rect is in the parent's coordinates.
    virtual void invalidRect(const CRect& rect);

    void setVisible(bool state);
    bool isVisible() const { return visible; }
    void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    void setTransparency(bool state);
    bool getTransparency() const { return transparent; }
    void setAlphaValue(float alpha);
    float getAlphaValue() const { return alphaValue; }
    void setBackground(SharedPointer<CBitmap> bitmap);
    const SharedPointer<CBitmap>& getBackground() const { return background; }
    bool getDrawBackground() const { return background != nullptr; }

    CView* getParentView() const { return parentView; }
    CViewContainer* getParentContainer() const;
    CFrame* getFrame() const { return frame; }
    // Part of a frame's tree (a frame is always attached to itself).
    bool isAttached() const { return frame != nullptr; }
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    virtual CViewContainer* asViewContainer() { return nullptr; }

    // Between frame units and this view's parent coordinates.
    CPoint& frameToLocal(CPoint& point) const;
    CPoint& localToFrame(CPoint& point) const;

    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = {});
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    // 1 when handled, -1 when not.
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);
    void setWantsFocus(bool state) { wantsFocus = state; }
    bool getWantsFocus() const { return wantsFocus; }

    // Free-form text attributes (a view's name in its description, for one).
    void setAttribute(std::string_view key, std::string value);
    const std::string* getAttribute(std::string_view key) const;

    // Listeners are told when the view is deleted; each registers once.
    void registerViewListener(IViewListener* listener);
    void unregisterViewListener(IViewListener* listener);

    // The view owns the controller it serves and deletes it with itself.
    void setController(std::unique_ptr<IControlListener> controller);
    IControlListener* getController() const { return controller.get(); }

protected:
    CRect size;
    CRect mouseableArea;

private:
    friend class CViewContainer;
    friend class CFrame;
    void setParentLinks(CView* parent, CFrame* owningFrame);

    CView* parentView = nullptr;
    CFrame* frame = nullptr;
    SharedPointer<CBitmap> background;
    std::map<std::string, std::string, std::less<>> attributes;
    std::unique_ptr<IControlListener> controller;
    std::vector<IViewListener*> viewListeners;
    int32_t autosizeFlags = kAutosizeNone;
    float alphaValue = 1.f;
    bool visible = true;
    bool mouseEnabled = true;
    bool transparent = false;
    bool wantsFocus = false;
};

} // namespace VSTGUI
