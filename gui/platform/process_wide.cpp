#include "gui/platform/process_wide.h"

#include <utility>

namespace VSTGUI
{
namespace
{

constinit ProcessWideSlot* toRelease = nullptr;

// A destructor function, not a static object: the loader runs it when it unmaps the module
// (dlclose, FreeLibrary) and, while the process exits, only after every exit handler and
// static destructor, which is where hosts tear their plug-ins down.
[[gnu::destructor]] void releaseWhenUnloaded()
{
    ProcessWideSlot::releaseAll();
}

} // namespace

void ProcessWideSlot::releaseAtUnload()
{
    if (std::exchange(listed, true)) return;
    next = toRelease;
    toRelease = this;
}

void ProcessWideSlot::releaseAll()
{
    // Newest first: a later object may use an earlier one while it goes.
    while (ProcessWideSlot* slot = toRelease)
    {
        toRelease = slot->next;
        slot->next = nullptr;
        slot->listed = false;
        slot->release(*slot);
    }
}

} // namespace VSTGUI
