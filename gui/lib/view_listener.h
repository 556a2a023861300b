#pragma once

namespace VSTGUI
{

class CView;

// Told when a view it registered with goes away, so that holders of plain view pointers (the
// editor's parameter bindings, for one) drop theirs in time. [ui]
class IViewListener
{
public:
    virtual ~IViewListener() = default;
    // Called from the view's destructor: only the address may be used.
    virtual void viewWillDelete(CView* view) = 0;
};

} // namespace VSTGUI
