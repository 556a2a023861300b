#pragma once

#include "gui/lib/control_value_observer.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace VSTGUI
{

// The frame's control value observers, told in the order they registered. An
// observer may register or unregister others (and itself) while it is told: a
// view switch rebuilding its page does both. Removed ones are skipped, added
// ones wait for the next notification, and every operation stays O(1) per
// observer however many pages come and go.
class ControlValueObserverList
{
public:
    void add(IControlValueObserver* observer);
    void remove(IControlValueObserver* observer);
    void notify(CControl* control);
    size_t size() const { return slots.size(); }

private:
    void compactIfSparse();

    std::vector<IControlValueObserver*> observers; // null where one was removed
    std::unordered_map<IControlValueObserver*, size_t> slots;
    size_t holes = 0;
    int notifyDepth = 0;
};

} // namespace VSTGUI
