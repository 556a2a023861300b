#pragma once

#include "gui/lib/events.h"

namespace VSTGUI
{

class CView;
class CFrame;

// Told by the frame when the mouse enters or leaves any view, and of every
// mouse event before the views see it.
class IMouseObserver
{
public:
    virtual ~IMouseObserver() = default;
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;
    virtual void onMouseEvent(MouseEvent& event, CFrame* frame) = 0;
};

} // namespace VSTGUI
