/*
 * Checks ModuleTable against the ProbeComponent tree it is built from. find must name the same
 * module as the root component's own find for every id. setParameter must route a packed tag to
 * the parameter of exactly that module, and an empty or cleared table must route nothing. Each
 * case builds a fresh Tree, so a parameter write in one case cannot show up in another.
 */
#include "audiocore/module_table.h"

#include "audiocore/make_id.h"
#include "audiocore/parameter_converter.h"
#include "tests/audiocore/test_doubles.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tolvek::AudioCore;
using Vantle::Test::makeProbeComponent;
using Vantle::Test::ProbeComponent;

namespace
{

// Declared at namespace scope, so it outlives every converter that module builds from its address.
const Vantle::Test::LinearConverter kPercent(0.f, 100.f);

// A module with two percent parameters, both at 0.
std::shared_ptr<ProbeComponent> module(int32_t id)
{
    ParameterSetups setups;
    // Both parameters share one converter over 0 to 100, so a normalized 0.25 reads back as a
    // plain 25.
    auto converter = std::make_shared<ParameterConverter<Tolvek::Parameter::IConverter>>(&kPercent);
    setups[0] = {0.f, converter, true};
    setups[1] = {0.f, converter, true};
    auto component = std::make_shared<ProbeComponent>();
    component->init(id, setups);
    return component;
}

uint32_t tag(int32_t index, int32_t id)
{
    // Casts makeId's signed result to the unsigned tag that setParameter takes: index in the upper
    // 16 bits, module id in the lower 16.
    return static_cast<uint32_t>(makeId(index, id));
}

// The product's shape: root -> voice master 13 -> matrix 9 -> filter 6, plus delay 37 and a
// second module 6 under the root, added after the voice master.
struct Tree
{
    Tree()
    {
        // The member initializers have already created every component when this body runs, and
        // build is called last, once the whole tree is assembled.
        root->add(voice);
        voice->add(matrix);
        matrix->add(filter);
        root->add(delay);
        root->add(laterFilter);
        table.build(*root);
    }

    std::shared_ptr<ProbeComponent> root = makeProbeComponent(0);
    std::shared_ptr<ProbeComponent> voice = module(13);
    std::shared_ptr<ProbeComponent> matrix = module(9);
    std::shared_ptr<ProbeComponent> filter = module(6);
    std::shared_ptr<ProbeComponent> delay = module(37);
    std::shared_ptr<ProbeComponent> laterFilter = module(6);
    ModuleTable table;
};

} // namespace

TEST(ModuleTable, NamesTheModuleFindNamesForEveryId)
{
    Tree tree;
    for (int32_t id = -1; id <= 40; ++id)
    {
        SCOPED_TRACE(id);
        // The table is held to the root's own find, including its misses for -1 and for ids that
        // no module carries.
        EXPECT_EQ(tree.table.find(id), tree.root->find(id).get());
    }
    // A direct child wins over a deeper module with the same id, as in find.
    EXPECT_EQ(tree.table.find(6), tree.laterFilter.get());
    EXPECT_EQ(tree.table.find(0), nullptr) << "the root is never a module of its own table";
    // 0x10000 is one past the largest id that a tag's low 16 bits can hold.
    EXPECT_EQ(tree.table.find(0x10000), nullptr);
}

TEST(ModuleTable, RoutesATagToItsModulesParameter)
{
    struct Case
    {
        const char* name;
        uint32_t tag;
        bool routed; // a module has the tag's id
    };
    // tag(7, 37) still reports routed because module 37 exists, even though it only has parameters
    // 0 and 1 and neither of them changes.
    const Case cases[] = {
        {"deep_in_the_voice", tag(1, 9), true},
        {"after_the_voices", tag(0, 37), true},
        {"shared_id_goes_where_find_goes", tag(1, 6), true},
        {"root_id", tag(0, 0), false},
        {"unknown_id", tag(0, 12), false},
        {"id_beyond_the_table", tag(0, 0xFFFF), false},
        {"index_the_module_lacks", tag(7, 37), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tree tree;
        EXPECT_EQ(tree.table.setParameter(c.tag, 0.25f), c.routed);
        // Unpacks the tag the way makeId packed it.
        const auto id = static_cast<int32_t>(c.tag & 0xFFFF);
        const auto index = c.tag >> 16;
        for (const auto* m : {tree.voice.get(), tree.matrix.get(), tree.filter.get(),
                              tree.delay.get(), tree.laterFilter.get()})
            for (uint32_t i = 0; i < 2; ++i)
            {
                // Only the module that table.find names counts, so tag(1, 6) must set
                // laterFilter's parameter 1 to 25 and leave the deeper filter 6 at 0.
                const bool target =
                    c.routed && m->id == id && i == index && m == tree.table.find(id);
                EXPECT_FLOAT_EQ(m->plainValue(i), target ? 25.f : 0.f)
                    << "module " << m->id << " parameter " << i;
            }
    }
}

TEST(ModuleTable, EmptyAndClearedTablesRouteNothing)
{
    ModuleTable empty;
    EXPECT_EQ(empty.find(0), nullptr);
    EXPECT_FALSE(empty.setParameter(tag(0, 13), 0.5f));

    Tree tree;
    // clear empties the table but leaves the components in place, so voice 13 still exists yet
    // receives nothing.
    tree.table.clear();
    EXPECT_FALSE(tree.table.setParameter(tag(0, 13), 0.5f));
    EXPECT_EQ(tree.voice->plainValue(0), 0.f);
}
