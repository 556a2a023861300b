/*
 * Stores observers in a vector that keeps null holes where some were removed, together with a map
 * from each observer to its index so removal is O(1). The vector is compacted only once no
 * notification is running.
 */
#include "gui/lib/control_value_observer_list.h"

namespace VSTGUI
{

void ControlValueObserverList::add(IControlValueObserver* observer)
{
    // Null and duplicate observers are ignored, so each observer is told at most once per
    // notification.
    if (!observer || slots.contains(observer)) return;
    slots.emplace(observer, observers.size());
    observers.push_back(observer);
}

void ControlValueObserverList::remove(IControlValueObserver* observer)
{
    auto it = slots.find(observer);
    if (it == slots.end()) return;
    // Nulling the entry instead of erasing it keeps the stored indices valid. It also avoids
    // shifting entries under a notify loop that may be running.
    observers[it->second] = nullptr;
    slots.erase(it);
    ++holes;
    compactIfSparse();
}

void ControlValueObserverList::notify(CControl* control)
{
    // The depth counts nested notify calls, for example when an observer changes another control.
    // Compaction waits until the outermost call returns.
    ++notifyDepth;
    // Those added while telling are beyond count; the vector may grow, so index.
    const size_t count = observers.size();
    for (size_t i = 0; i < count; ++i)
        if (IControlValueObserver* observer = observers[i]) observer->controlValueChanged(control);
    --notifyDepth;
    compactIfSparse();
}

void ControlValueObserverList::compactIfSparse()
{
    // Compaction happens only when at least half the entries are holes. With 10 entries, 5 holes
    // compact the vector but 4 holes do not.
    if (notifyDepth > 0 || holes == 0 || holes * 2 < observers.size()) return;
    std::vector<IControlValueObserver*> kept;
    kept.reserve(slots.size());
    for (auto* observer : observers)
        if (observer)
        {
            // The map is rewritten with each survivor's new index, keeping registration order.
            slots[observer] = kept.size();
            kept.push_back(observer);
        }
    observers = std::move(kept);
    holes = 0;
}

} // namespace VSTGUI
