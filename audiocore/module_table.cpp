/*
 * Builds a vector indexed by component id from a recursive walk of the tree, then splits each host
 * parameter tag into a module id and a parameter index. The walk visits only the root's
 * descendants, so the root's own id is never added.
 */
#include "audiocore/module_table.h"

#include "audiocore/component.h"

#include <algorithm>
#include <utility>

namespace Tolvek::AudioCore
{

namespace
{

constexpr int32_t kLargestTagId = 0xFFFF;
constexpr uint32_t kIndexShift = 16;

void collectIds(const Component& node, std::vector<int32_t>& ids)
{
    for (const auto& child : node.children())
    {
        // Ids that are negative or above 0xFFFF are skipped, since the low 16 bits of a tag cannot
        // name them.
        if (child->id >= 0 && child->id <= kLargestTagId) ids.push_back(child->id);
        collectIds(*child, ids);
    }
}

} // namespace

void ModuleTable::build(const Component& root)
{
    std::vector<int32_t> ids;
    collectIds(root, ids);
    // With no ids, largest is -1 and the table comes out empty.
    const int32_t largest = ids.empty() ? -1 : *std::max_element(ids.begin(), ids.end());
    // The table is built locally and moved in last, so a bad_alloc leaves modules unchanged.
    std::vector<Component*> table(static_cast<std::size_t>(largest + 1), nullptr);
    // find() decides between modules that share an id, so the table agrees with it.
    for (const int32_t id : ids)
        if (!table[static_cast<std::size_t>(id)])
            table[static_cast<std::size_t>(id)] = root.find(id).get();
    modules = std::move(table);
}

bool ModuleTable::setParameter(uint32_t tag, float normalized) const noexcept
{
    // Example: tag 0x00030005 sends parameter index 3 to module 5.
    Component* module = find(static_cast<int32_t>(tag & kLargestTagId));
    if (!module) return false;
    module->setParameter(tag >> kIndexShift, normalized);
    return true;
}

} // namespace Tolvek::AudioCore
