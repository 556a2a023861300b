#pragma once

// The toolkit's process-wide objects (the platform factory and its timer queue, the resource
// reader, the description logger, the view factory). A host may open or remove a view at any
// moment while the module is loaded, even from its own exit handlers or static destructors
// after the module's static objects were destroyed. So none of these is a static object: each
// is made on first use, reached through a holder that static destruction leaves alone, and
// deleted only when the module is unloaded (dlclose or FreeLibrary), or at the very end of the
// process, after every exit handler has run. [ui]

#include <type_traits>

namespace VSTGUI
{

class ProcessWideSlot
{
public:
    ProcessWideSlot(const ProcessWideSlot&) = delete;
    ProcessWideSlot& operator=(const ProcessWideSlot&) = delete;

    // Deletes every object made so far; the module's unloading calls it.
    static void releaseAll();

protected:
    using Release = void (*)(ProcessWideSlot& slot);

    constexpr explicit ProcessWideSlot(Release release)
        : release(release)
    {
    }
    // Puts the slot on the list releaseAll goes through, once.
    void releaseAtUnload();

private:
    Release release;
    ProcessWideSlot* next = nullptr;
    bool listed = false;
};

// Declared constinit at namespace scope: constant-initialized, and nothing to destroy.
template <class T>
class ProcessWide final : public ProcessWideSlot
{
public:
    constexpr ProcessWide()
        : ProcessWideSlot(&destroy)
    {
    }

    T& get()
    {
        if (!object)
        {
            object = new T();
            releaseAtUnload();
        }
        return *object;
    }

private:
    static void destroy(ProcessWideSlot& slot)
    {
        auto& self = static_cast<ProcessWide&>(slot);
        delete self.object;
        self.object = nullptr;
    }

    T* object = nullptr;
};

static_assert(std::is_trivially_destructible_v<ProcessWide<int>>);

} // namespace VSTGUI
