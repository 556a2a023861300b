#pragma once

#include "gui/lib/events.h"

#include <cstdint>

namespace VSTGUI
{

class CControl;

// Hears a control's value changes and the bracket of a user's edit gesture.
class IControlListener
{
public:
    virtual ~IControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    // Non-zero when the listener took the click.
    virtual int32_t controlModifierClicked(CControl* /*control*/, CButtonState /*buttons*/)
    {
        return 0;
    }
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
    virtual void controlTagWillChange(CControl* /*control*/) {}
    virtual void controlTagDidChange(CControl* /*control*/) {}
};

} // namespace VSTGUI
