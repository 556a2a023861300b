#pragma once

// A flat table from module id to component, taken once from a component tree that no longer
// changes, so the audio thread routes a parameter tag with two index checks instead of a walk
// through the tree's hash indices and a shared-pointer copy per point. Each id names the module
// that the root's find() gives for it.
//
// Threads: build and clear on the UI thread while the host is not processing; the tree must
// stay unchanged and alive while the table is used. find and setParameter on the audio thread.

#include <cstdint>
#include <vector>

namespace Tolvek::AudioCore
{

class Component;

class ModuleTable
{
public:
    // Every module below root by its id; root itself is not in the table. Ids outside
    // 0..0xFFFF, which no tag can name, are left out. Throws std::bad_alloc and then holds what
    // it held before. [ui]
    void build(const Component& root);
    void clear() noexcept { modules.clear(); }

    // Null for an id no module below the root has. [audio]
    Component* find(int32_t id) const noexcept
    {
        return id >= 0 && static_cast<std::size_t>(id) < modules.size()
                   ? modules[static_cast<std::size_t>(id)]
                   : nullptr;
    }

    // The parameter at the tag's index (high 16 bits) of the module the tag names (low 16
    // bits); false when the table has no such module. An index the module lacks is the
    // module's to ignore. [audio]
    bool setParameter(uint32_t tag, float normalized) const noexcept;

private:
    std::vector<Component*> modules;
};

} // namespace Tolvek::AudioCore
