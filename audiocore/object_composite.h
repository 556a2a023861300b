#pragma once

// Tree node shared by the component tree and the processor tree: children in
// the order they were added plus a hash index from child id to child, so a
// module can be found by id anywhere below a node.
//
// Structural changes (add, remove, unindex, erase) happen on the UI thread
// while the engine is built or torn down; the audio thread only walks
// children() and calls find(), which never allocates.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace Patterns
{

template <typename Pointer>
class ObjectComposite;

template <typename T>
class ObjectComposite<std::shared_ptr<T>>
{
public:
    using Node = std::shared_ptr<T>;

    // An empty pointer is ignored: every walker of the tree may then rely on
    // non-null children. Never refuses a duplicate id; the duplicate gets an
    // index entry of its own.
    virtual void add(Node child)
    {
        if (!child) return;
        index.emplace(idOf(*child), Entry{nextOrder++, child});
        nodes.push_back(std::move(child));
    }

    virtual void remove(int32_t id)
    {
        unindex(id);
        erase(id);
    }

    // Direct children first, then depth first through each indexed child.
    // This node itself is never a match. [audio]
    virtual Node find(int32_t id) const noexcept
    {
        if (const Entry* own = earliest(id)) return own->node;
        for (const auto& [key, entry] : index)
        {
            if (Node found = entry.node->find(id)) return found;
        }
        return {};
    }

    // Throws std::out_of_range below 0 or at size() and beyond: only program
    // errors on the UI thread reach this.
    virtual Node at(int32_t position) const
    {
        if (position < 0) throw std::out_of_range("ObjectComposite::at: negative position");
        return nodes.at(static_cast<std::size_t>(position));
    }

    virtual std::size_t size() const noexcept { return nodes.size(); }

    virtual const std::vector<Node>& children() const noexcept { return nodes; }

    // Drops the earliest-added index entry with this id; the child stays in
    // children() but is no longer found.
    virtual void unindex(int32_t id)
    {
        auto [first, last] = index.equal_range(id);
        auto victim = last;
        for (auto it = first; it != last; ++it)
        {
            if (victim == last || it->second.order < victim->second.order) victim = it;
        }
        if (victim != last) index.erase(victim);
    }

    // Removes every child with this id from children(), keeping the order of
    // the others; the index is left alone.
    virtual void erase(int32_t id)
    {
        std::erase_if(nodes, [id](const Node& child) { return idOf(*child) == id; });
    }

protected:
    ObjectComposite() = default;
    // Not virtual: the derived node types decide how they are destroyed.
    ~ObjectComposite() = default;
    ObjectComposite(const ObjectComposite&) = delete;
    ObjectComposite& operator=(const ObjectComposite&) = delete;

private:
    // Equal keys may coexist and a hash multimap keeps no insertion order
    // among them, so each entry carries its own sequence number.
    struct Entry
    {
        uint64_t order;
        Node node;
    };

    // Processors report their id through getId(), components hold it in id.
    static int32_t idOf(const T& child) noexcept
    {
        if constexpr (requires { child.getId(); })
            return child.getId();
        else
            return child.id;
    }

    const Entry* earliest(int32_t id) const noexcept
    {
        auto [first, last] = index.equal_range(id);
        const Entry* best = nullptr;
        for (auto it = first; it != last; ++it)
        {
            if (!best || it->second.order < best->order) best = &it->second;
        }
        return best;
    }

    std::unordered_multimap<int32_t, Entry> index;
    std::vector<Node> nodes;
    uint64_t nextOrder = 0;
};

} // namespace Patterns
