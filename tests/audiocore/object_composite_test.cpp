/*
 * Tests ObjectComposite, which keeps shared_ptr children in an ordered list beside an id index
 * used by find. add fills both views. unindex drops only the index entry, remove drops both, and
 * erase drops only list entries. at reads the list by position. Because the two views can diverge,
 * the tests check find against the index and childIds or size against the list. The last test
 * shows that releasing the root frees the whole tree.
 */
#include "audiocore/object_composite.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace
{

// The composite reads a plain id field, as it does for components.
struct Node final : Patterns::ObjectComposite<std::shared_ptr<Node>>
{
    // Marked explicit, so an int never silently becomes a Node.
    explicit Node(int32_t nodeId)
        : id(nodeId)
    {
    }
    int32_t id;
};

std::shared_ptr<Node> node(int32_t id)
{
    return std::make_shared<Node>(id);
}

std::vector<int32_t> childIds(const Node& parent)
{
    std::vector<int32_t> ids;
    // Reads the child list in stored order, independent of the index, so it shows what unindex and
    // erase did to the list itself.
    for (const auto& child : parent.children())
        ids.push_back(child->id);
    return ids;
}

} // namespace

TEST(ObjectComposite, FindSearchesDescendantsButNotTheNodeItself)
{
    auto root = node(0);
    // find never matches the node it is called on, so id 0 misses even on a root whose own id is
    // 0.
    EXPECT_EQ(root->find(0), nullptr);
    EXPECT_EQ(root->find(5), nullptr);

    auto voice = node(13);
    auto matrix = node(9);
    auto filter = node(6);
    matrix->add(filter);
    voice->add(matrix);
    root->add(voice);
    root->add(node(36));

    EXPECT_EQ(root->find(13), voice);
    EXPECT_EQ(root->find(9), matrix);
    EXPECT_EQ(root->find(6), filter);
    EXPECT_EQ(root->find(0), nullptr);
    EXPECT_EQ(root->find(7), nullptr);

    // A descendant that shares the searching node's id is found.
    matrix->add(node(13));
    // voice's own id is 13, so only the node added under matrix can answer.
    EXPECT_EQ(voice->find(13)->id, 13);
    EXPECT_NE(voice->find(13), voice);
}

TEST(ObjectComposite, UnindexHidesTheSubtreeButKeepsTheChild)
{
    auto root = node(0);
    auto voice = node(13);
    voice->add(node(9));
    root->add(voice);
    root->add(node(36));

    root->unindex(13);
    EXPECT_EQ(root->find(13), nullptr);
    // Hiding entry 13 also hides 9, because find reaches a grandchild only through its parent's
    // index entry.
    EXPECT_EQ(root->find(9), nullptr) << "the child's subtree is only reached through its entry";
    EXPECT_EQ(root->size(), 2u);
    EXPECT_EQ(childIds(*root), (std::vector<int32_t>{13, 36}));

    root->unindex(99); // no entry: nothing happens
    EXPECT_EQ(root->find(36)->id, 36);
}

TEST(ObjectComposite, RemoveDropsEntryAndChild)
{
    auto root = node(0);
    for (int32_t id : {1, 2, 3})
        root->add(node(id));
    root->remove(2);
    EXPECT_EQ(root->find(2), nullptr);
    EXPECT_EQ(childIds(*root), (std::vector<int32_t>{1, 3}));
}

TEST(ObjectComposite, EraseRemovesEveryChildWithTheIdAndKeepsOrder)
{
    auto root = node(0);
    for (int32_t id : {4, 7, 5, 7, 6})
        root->add(node(id));

    root->erase(42);
    EXPECT_EQ(childIds(*root), (std::vector<int32_t>{4, 7, 5, 7, 6}));

    root->erase(7);
    EXPECT_EQ(childIds(*root), (std::vector<int32_t>{4, 5, 6}));
    // erase keeps the index entry, so find still returns a node with id 7 though none is left in
    // the list.
    EXPECT_NE(root->find(7), nullptr) << "erase leaves the index alone";
}

TEST(ObjectComposite, DuplicateIdsKeepBothAndFindTheFirstAdded)
{
    auto root = node(0);
    std::vector<std::shared_ptr<Node>> twins;
    // Several duplicates, so the answer cannot come from a lucky hash order.
    for (int i = 0; i < 5; ++i)
    {
        twins.push_back(node(8));
        root->add(twins.back());
        root->add(node(100 + i));
    }
    EXPECT_EQ(root->size(), 10u);
    // Of five nodes with id 8, find returns the first one added.
    EXPECT_EQ(root->find(8), twins[0]);

    // unindex takes out the earliest entry, so the next one answers.
    root->unindex(8);
    // unindex drops only the earliest entry for 8, so twins[1] answers next while all ten children
    // stay in the list.
    EXPECT_EQ(root->find(8), twins[1]);
    EXPECT_EQ(root->size(), 10u);
}

TEST(ObjectComposite, AtIsBoundsChecked)
{
    auto root = node(0);
    EXPECT_THROW(root->at(0), std::out_of_range);
    root->add(node(3));
    root->add(node(4));
    EXPECT_EQ(root->at(0)->id, 3);
    EXPECT_EQ(root->at(1)->id, 4);
    EXPECT_THROW(root->at(2), std::out_of_range);
    // A negative position throws as well as one at or past size.
    EXPECT_THROW(root->at(-1), std::out_of_range);
}

TEST(ObjectComposite, EmptyChildIsIgnored)
{
    auto root = node(0);
    // A null child is dropped rather than stored, leaving both views empty.
    root->add(nullptr);
    EXPECT_EQ(root->size(), 0u);
    EXPECT_EQ(root->find(0), nullptr);
}

TEST(ObjectComposite, ReleasingTheRootReleasesTheTree)
{
    auto root = node(0);
    auto child = node(1);
    child->add(node(2));
    // The shared_ptr that find returns is a temporary, so only the weak pointer outlives this
    // statement.
    std::weak_ptr<Node> grandchild = child->find(2);
    std::weak_ptr<Node> weakChild = child;
    // After the move the test holds no strong reference to child, so only the root keeps it and
    // its subtree alive.
    root->add(std::move(child));

    root.reset();
    EXPECT_TRUE(weakChild.expired());
    EXPECT_TRUE(grandchild.expired());
}
