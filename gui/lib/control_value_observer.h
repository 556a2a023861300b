#pragma once

namespace VSTGUI
{

class CControl;

// Told by the frame about the value of every control in its tree: once when a
// control joins the tree and again whenever that value changes, whoever set it
// (the user, a parameter binding, the program). Views that follow a control
// only by its tag (a view switch) listen here instead of holding on to a
// control that a page rebuild may destroy.
class IControlValueObserver
{
public:
    virtual ~IControlValueObserver() = default;
    virtual void controlValueChanged(CControl* control) = 0;
};

} // namespace VSTGUI
