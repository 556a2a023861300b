/*
 * Tests Component and GenericComponent with ProbeComponent doubles and a HostAttributeList
 * standing in as the state document. The tests cover init and build, refusal of setups with gaps,
 * writes to parameters a module lacks, saving state in pre-order, loading by reset then apply,
 * exact round trips and processor creation. The state keys expected here are decimal strings of
 * (index << 16) | id read as unsigned: module 5's parameter 2 gives 2 × 65536 + 5 = 131077.
 */
#include "audiocore/component.h"

#include "audiocore/generic_component.h"
#include "tests/audiocore/test_doubles.h"
#include "tools/vsthost/host_attribute_list.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tolvek::AudioCore;
using Vantle::Test::LinearConverter;
using Vantle::Test::makeProbeComponent;
using Vantle::Test::ProbeComponent;
using Vantle::VstHost::HostAttributeList;

namespace
{

// A linear range from 0 to 100.
const LinearConverter kPercent(0.f, 100.f);
const LinearConverter kList = Vantle::Test::makeListConverter();

// The float under key; NaN when there is none.
double floatAt(HostAttributeList& document, const char* key)
{
    // Starts as NaN so that a missing key fails the floating-point comparisons.
    double value = std::numeric_limits<double>::quiet_NaN();
    document.getFloat(key, value);
    return value;
}

std::shared_ptr<IParameterConverter> adapter(const LinearConverter& converter)
{
    return std::make_shared<ParameterConverter<Tolvek::Parameter::IConverter>>(&converter);
}

// Parameter 0 percent (default 50), 1 list (default entry 1, not
// persistent), 2 percent (default 0).
ParameterSetups threeSetups()
{
    // Keyed by parameter index.
    ParameterSetups setups;
    setups[0] = {0.5f, adapter(kPercent), true};
    setups[1] = {1.f / 3.f, adapter(kList), false};
    setups[2] = {0.f, adapter(kPercent), true};
    return setups;
}

std::shared_ptr<ProbeComponent> moduleWithParameters(int32_t id)
{
    auto component = std::make_shared<ProbeComponent>();
    component->init(id, threeSetups());
    return component;
}

} // namespace

TEST(Component, InitCreatesParametersAtTheirDefaultsAndSetsTheId)
{
    auto component = moduleWithParameters(5);
    EXPECT_EQ(component->id, 5);
    ASSERT_EQ(component->parameters.size(), 3u);
    // 0.5 of 0 to 100 gives 50, and the list default 1/3 gives entry 1.
    EXPECT_FLOAT_EQ(component->plainValue(0), 50.f);
    EXPECT_EQ(component->plainValue(1), 1.f);
    EXPECT_EQ(component->plainValue(2), 0.f);
    EXPECT_EQ(component->setups.size(), 3u);

    // Initialising again with fewer setups releases the surplus.
    ParameterSetups one;
    // A default of 1 on the 0 to 100 range gives 100.
    one[0] = {1.f, adapter(kPercent), true};
    component->init(5, one);
    ASSERT_EQ(component->parameters.size(), 1u);
    EXPECT_FLOAT_EQ(component->plainValue(0), 100.f);
}

TEST(Component, BuildSucceedsOnlyForPositiveIds)
{
    for (auto [id, ok] :
         {std::pair{1, true}, std::pair{44, true}, std::pair{0, false}, std::pair{-3, false}})
    {
        auto component = std::make_shared<ProbeComponent>();
        EXPECT_EQ(component->build(id), ok) << id;
        // The id must be stored even when build returns false.
        EXPECT_EQ(component->id, id);
    }
}

TEST(Component, SetupsWithGapsAreRefused)
{
    ParameterSetups gap;
    gap[0] = {0.f, adapter(kPercent), true};
    gap[2] = {0.f, adapter(kPercent), true};
    auto component = std::make_shared<ProbeComponent>();
    // Indices 0 and 2 without 1 must throw out_of_range.
    EXPECT_THROW(component->setParameters(gap), std::out_of_range);
}

TEST(Component, SetParameterIgnoresIndicesTheModuleDoesNotHave)
{
    auto component = moduleWithParameters(5);
    component->setParameter(2, 0.75f);
    EXPECT_FLOAT_EQ(component->plainValue(2), 75.f);

    // Indices past the end, up to the largest uint32_t, must be ignored, and plainValue gives 0
    // for them.
    for (uint32_t index : {3u, 4u, 1000u, 0xFFFFu, 0xFFFFFFFFu})
    {
        component->setParameter(index, 1.f);
        EXPECT_EQ(component->plainValue(index), 0.f);
    }
    EXPECT_FLOAT_EQ(component->plainValue(0), 50.f);
    EXPECT_EQ(component->plainValue(1), 1.f);
    EXPECT_FLOAT_EQ(component->plainValue(2), 75.f);

    // A probe component made by makeProbeComponent has no parameters, so the write must create
    // none.
    auto empty = makeProbeComponent(6);
    empty->setParameter(0, 1.f);
    EXPECT_TRUE(empty->parameters.empty());
}

TEST(Component, SaveStateWritesPersistentPlainValuesPreOrder)
{
    // root 0 without parameters -> (module 5 -> (module 7), module 6)
    auto root = makeProbeComponent(0);
    auto five = moduleWithParameters(5);
    five->add(moduleWithParameters(7));
    root->add(five);
    root->add(moduleWithParameters(6));
    // Module 5's parameter 0 becomes 25; parameter 1 changes too, but it is not persistent.
    five->setParameter(0, 0.25f);
    five->setParameter(1, 1.f);

    HostAttributeList document;
    EXPECT_TRUE(root->saveState(&document));
    // Each module's persistent keys in ascending index order, then its children, then the next
    // sibling; root 0 has no parameters and writes nothing.
    const std::vector<std::string> expectedOrder = {"5", "131077", "7", "131079", "6", "131078"};
    EXPECT_EQ(document.setOrder(), expectedOrder);
    EXPECT_DOUBLE_EQ(floatAt(document, "5"), 25.0);
    EXPECT_DOUBLE_EQ(floatAt(document, "131077"), 0.0);
    EXPECT_DOUBLE_EQ(floatAt(document, "7"), 50.0);
    EXPECT_FALSE(document.contains("65541")) << "parameter 1 is not persistent";

    // Saving into a null document must fail.
    EXPECT_FALSE(root->saveState(nullptr));
}

TEST(Component, StateKeysUseTheUnsignedTag)
{
    // Index 0x8000 reaches the sign bit of the 32-bit tag.
    ParameterSetups setups;
    // 0x8001 setups, and only the last one is persistent, so exactly one key is written.
    for (int32_t i = 0; i <= 0x8000; ++i)
        setups[i] = {0.f, adapter(kPercent), i == 0x8000};
    auto component = std::make_shared<ProbeComponent>();
    component->init(44, setups);
    HostAttributeList document;
    component->saveState(&document);
    EXPECT_EQ(document.setOrder(), std::vector<std::string>{"2147483692"});
}

TEST(Component, LoadStateResetsThenAppliesStoredValues)
{
    auto root = makeProbeComponent(0);
    auto five = moduleWithParameters(5);
    auto six = moduleWithParameters(6);
    root->add(five);
    root->add(six);
    // Every parameter is moved to 0.9 first, so the reset during loading is visible.
    for (auto* module : {five.get(), six.get()})
        for (uint32_t i = 0; i < 3; ++i)
            module->setParameter(i, 0.9f);

    HostAttributeList document;
    document.setFloat("5", 12.0);        // module 5 parameter 0
    document.setFloat("65541", 3.0);     // module 5 parameter 1, not persistent but present
    document.setFloat("131077", 250.0);  // module 5 parameter 2, above the range
    document.setFloat("131078", 1.0e40); // module 6 parameter 2, no float holds it
    document.setFloat("7", 1.0);         // a module the tree does not have
    // Unknown modules and stored values that do not fit a float must be skipped without failing
    // the load.
    EXPECT_TRUE(root->loadState(&document));

    EXPECT_FLOAT_EQ(five->plainValue(0), 12.f);
    // A key that is present is applied even though the parameter is not persistent.
    EXPECT_EQ(five->plainValue(1), 3.f);
    EXPECT_FLOAT_EQ(five->plainValue(2), 100.f);
    // 250 on 0 to 100: plain is held at 100 while the normalized value keeps 2.5.
    EXPECT_FLOAT_EQ(five->normalizedValue(2), 2.5f);

    // No key of module 6 except a damaged one: every parameter at its default.
    EXPECT_FLOAT_EQ(six->plainValue(0), 50.f);
    EXPECT_EQ(six->plainValue(1), 1.f);
    EXPECT_FLOAT_EQ(six->normalizedValue(1), 1.f / 3.f);
    EXPECT_EQ(six->plainValue(2), 0.f);
}

TEST(Component, LoadStateWithoutDocumentChangesNothing)
{
    auto module = moduleWithParameters(5);
    module->setParameter(0, 0.1f);
    // With no document the load must fail and keep the earlier value: 0.1 gives 10.
    EXPECT_FALSE(module->loadState(nullptr));
    EXPECT_FLOAT_EQ(module->plainValue(0), 10.f);
}

TEST(Component, SavedStateLoadsBackExactly)
{
    auto build = []
    {
        auto root = makeProbeComponent(0);
        auto five = moduleWithParameters(5);
        five->add(moduleWithParameters(7));
        root->add(five);
        return root;
    };
    auto source = build();
    // Values off round steps, compared exactly, so any rounding in the save or load would show.
    source->find(5)->setParameter(0, 0.123f);
    source->find(7)->setParameter(2, 0.987f);

    HostAttributeList document;
    source->saveState(&document);
    auto target = build();
    target->loadState(&document);
    for (int32_t id : {5, 7})
        for (uint32_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(target->find(id)->plainValue(i), source->find(id)->plainValue(i));
        }
}

namespace
{

// Brings its own creation, as the voice master does.
struct SelfCreatingProcessor : Processor
{
    // The test expects GenericComponent<SelfCreatingProcessor> to call this, and
    // madeByCreateShared records that it did.
    static std::shared_ptr<Processor> createShared(ProcessorBinding binding)
    {
        auto processor = std::make_shared<SelfCreatingProcessor>();
        processor->madeByCreateShared = true;
        processor->bind(std::move(binding));
        return processor;
    }
    bool madeByCreateShared = false;
};

} // namespace

TEST(GenericComponent, CreateProcessorBindsANewProcessorToThisComponent)
{
    auto component = moduleWithParameters(8);
    auto first = component->createProcessor();
    auto second = component->createProcessor();
    ASSERT_NE(dynamic_cast<Vantle::Test::ProbeProcessor*>(first.get()), nullptr);
    // Each call must give a new processor, bound to this component and carrying its id.
    EXPECT_NE(first, second) << "one processor per call, as every voice needs its own";
    EXPECT_EQ(first->component, component);
    EXPECT_EQ(first->getId(), 8);
    // The probe processor's dock must report no pins for index 0.
    EXPECT_EQ(first->dock.getPinCount(0), 0);

    auto master = std::make_shared<GenericComponent<SelfCreatingProcessor>>();
    master->init(13, {});
    master->add(component);
    auto masterProcessor = master->createProcessor();
    auto* self = dynamic_cast<SelfCreatingProcessor*>(masterProcessor.get());
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(self->madeByCreateShared);
    EXPECT_EQ(self->getId(), 13);
    // The master's processor must contain the child component's processor, id 8, as its only
    // member.
    ASSERT_EQ(self->size(), 1u);
    EXPECT_EQ(self->at(0)->getId(), 8);
}
