/*
 * Tests ComponentRegistry's name-to-creator lookup and makeParameterSetups. A small three-entry
 * ParameterTable is passed to create, which must return a component with the given id and its
 * parameters at the table defaults. Lookups must match names exactly, adding a name again must
 * replace its creator, and the process-wide instance must be one object. makeParameterSetups must
 * copy each entry's default and persistent flag and give a converter with the same results.
 */
#include "audiocore/component_registry.h"

#include "audiocore/component_creator.h"
#include "audiocore/parameter_setup.h"
#include "tests/audiocore/test_doubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Tolvek::AudioCore;
using Tolvek::Parameter::ParameterFlags;
using Tolvek::Parameter::ParameterSpec;
using Tolvek::Parameter::ParameterTable;
using Vantle::Test::LinearConverter;
using Vantle::Test::ProbeComponent;

namespace
{

const LinearConverter kCutoff(20.f, 20000.f);
const LinearConverter kList = Vantle::Test::makeListConverter();

// Entry 0: cutoff, default 0.5, persistent. Entry 1: a list at entry 1, not persistent. Entry 2:
// cutoff at 0, persistent but not automatable.
ParameterTable smallTable()
{
    ParameterTable table;
    table.emplace(0, ParameterSpec(0.5f, &kCutoff, "Cutoff", "Cut", "Hz",
                                   ParameterFlags::Persistent | ParameterFlags::CanAutomate));
    table.emplace(1, ParameterSpec(1.f / 3.f, &kList, "Type", "Type", "",
                                   ParameterFlags::CanAutomate | ParameterFlags::IsList));
    table.emplace(2,
                  ParameterSpec(0.f, &kCutoff, "Hidden", "Hid", "Hz", ParameterFlags::Persistent));
    return table;
}

// Remembers that it was the one asked.
struct CountingCreator final : IComponentCreator
{
    // Counts its calls and delegates to the ProbeComponent creator, so the result is a working
    // component.
    std::shared_ptr<Component> create(int32_t id, const ParameterSetups& setups) override
    {
        ++calls;
        return ComponentCreator<ProbeComponent>().create(id, setups);
    }
    int calls = 0;
};

} // namespace

TEST(ComponentRegistry, CreatesByExactName)
{
    ComponentRegistry registry;
    registry.add("Filter", std::make_shared<ComponentCreator<ProbeComponent>>());

    auto filter = registry.create("Filter", 6, smallTable());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->id, 6);
    ASSERT_EQ(filter->parameters.size(), 3u);
    // Default 0.5 on 20 to 20000 gives 10010, and the list default 1/3 gives entry 1.
    EXPECT_FLOAT_EQ(filter->plainValue(0), 10010.f);
    EXPECT_EQ(filter->plainValue(1), 1.f);
    EXPECT_EQ(filter->shared_from_this(), filter) << "the weak self reference is set";

    // Case changes, a trailing space, an empty name and an unknown name must all find nothing.
    for (const char* name : {"filter", "FILTER", "Filter ", "", "Noise"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(registry.create(name, 6, smallTable()), nullptr);
    }
}

TEST(ComponentRegistry, AddingANameAgainReplacesItsCreator)
{
    ComponentRegistry registry;
    auto first = std::make_shared<CountingCreator>();
    auto second = std::make_shared<CountingCreator>();
    registry.add("Lfo", first);
    registry.add("Lfo", second);
    EXPECT_EQ(registry.size(), 1u);
    // Only the second creator may run, and the registry must still hold a single name.
    EXPECT_NE(registry.create("Lfo", 7, {}), nullptr);
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(second->calls, 1);
}

TEST(ComponentRegistry, EmptyTableGivesAComponentWithoutParameters)
{
    ComponentRegistry registry;
    registry.add("Mixer", std::make_shared<ComponentCreator<ProbeComponent>>());
    auto mixer = registry.create("Mixer", 10, {});
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->id, 10);
    EXPECT_TRUE(mixer->parameters.empty());
}

TEST(ComponentRegistry, InstanceIsOneProcessWideRegistry)
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    EXPECT_EQ(&registry, &ComponentRegistry::instance());
    // The registry is shared across the whole test process, so the name must be one no other test
    // registers.
    registry.add("RegistryTestModule", std::make_shared<ComponentCreator<ProbeComponent>>());
    auto module = ComponentRegistry::instance().create("RegistryTestModule", 3, {});
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->id, 3);
}

TEST(MakeParameterSetups, MirrorsTheTable)
{
    const ParameterTable table = smallTable();
    const ParameterSetups setups = makeParameterSetups(table);
    ASSERT_EQ(setups.size(), table.size());
    for (const auto& [index, spec] : table)
    {
        SCOPED_TRACE(spec.name);
        const ParameterSetup& setup = setups.at(index);
        EXPECT_EQ(setup.defaultValue, spec.defaultValue);
        EXPECT_EQ(setup.persistent, (spec.flags & ParameterFlags::Persistent) != 0);
        ASSERT_NE(setup.converter, nullptr);
        // Inputs outside 0 to 1 and outside the plain range are included, so the adapter must give
        // the same results as the spec's converter there too.
        for (float x : {-0.5f, 0.f, 0.3f, 0.5f, 1.f, 1.5f})
            EXPECT_EQ(setup.converter->toPlain(x), spec.converter->toPlain(x));
        for (float p : {-10.f, 0.f, 1.f, 2.5f, 20000.f})
            EXPECT_EQ(setup.converter->toNormalized(p), spec.converter->toNormalized(p));
        EXPECT_EQ(setup.converter->addModulation(100.f, 0.25f),
                  spec.converter->addModulation(100.f, 0.25f));
    }
    // Entries 0 and 2 share kCutoff, yet each setup must get its own adapter.
    EXPECT_NE(setups.at(0).converter, setups.at(2).converter)
        << "every setup gets its own adapter, even over a shared converter";
}

TEST(MakeParameterSetups, EntryWithoutConverterIsRefused)
{
    ParameterTable table;
    // One entry without a converter must make the whole call throw.
    table.emplace(0, ParameterSpec(0.f, nullptr, "Broken", "Brk", "", ParameterFlags::Persistent));
    EXPECT_THROW(makeParameterSetups(table), std::invalid_argument);
}
