/*
 * Checks the engine graph that Vantle::Component::create builds: the root's children and their
 * order, ids that stay unassigned, the fixed routes with their pins and amounts, parameter values
 * forced at creation, the component registry's size when a second root is built, and the processor
 * tree that createProcessor derives from the root. The helpers read child ids in order from either
 * tree, and one parameter's normalized value from a module that find locates by id.
 */
#include "graph/component.h"

#include "audiocore/component_registry.h"
#include "audiocore/make_id.h"
#include "graph/fixed_routes.h"
#include "graph/slot/component.h"
#include "parameter/component_ids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
namespace Id = Tolvek::Parameter::ComponentId;
using Tolvek::AudioCore::makeId;

// Component children expose a public id field and processor children a getId method, so one
// overload serves each tree; both keep child order so tests compare whole sequences.
std::vector<int32_t> childIds(const Tolvek::AudioCore::Component& c)
{
    std::vector<int32_t> ids;
    for (const auto& child : c.children())
        ids.push_back(child->id);
    return ids;
}

std::vector<int32_t> childIds(const Tolvek::AudioCore::Processor& p)
{
    std::vector<int32_t> ids;
    for (const auto& child : p.children())
        ids.push_back(child->getId());
    return ids;
}

// module must name a component that find reaches, since its result is dereferenced; at() throws
// std::out_of_range when index is past that module's parameters.
float normalized(Tolvek::AudioCore::Component& root, int32_t module, uint32_t index)
{
    return root.find(module)->parameters.at(index)->normalized;
}
} // namespace

TEST(EngineGraph, TreeHasItsIdsInProcessingOrder)
{
    auto root = Vantle::Component::create(0);
    EXPECT_EQ(root->id, 0);
    EXPECT_EQ(childIds(*root), (std::vector<int32_t>{13, 36, 44, 37}));
    auto voiceMaster = root->find(Id::kVoice);
    ASSERT_TRUE(voiceMaster);
    EXPECT_EQ(childIds(*voiceMaster), (std::vector<int32_t>{9}));
    EXPECT_EQ(
        childIds(*root->find(Id::kModMatrix)),
        (std::vector<int32_t>{4,  5,  29, 7,  11, 32, 33, 34, 35, 10, 1,  2,  3,  6,  8,  14, 15,
                              16, 19, 20, 21, 22, 39, 40, 41, 42, 23, 24, 25, 26, 27, 28, 30, 31}));
    // These ids lie between ones the tree uses, and find must give null for each.
    for (int32_t unused : {12, 17, 18, 38, 43})
        EXPECT_FALSE(root->find(unused)) << unused;
}

TEST(EngineGraph, FixedRoutesAndForcedValues)
{
    auto root = Vantle::Component::create(0);
    for (const Vantle::FixedRoute& route : Vantle::fixedRoutes())
    {
        SCOPED_TRACE(route.routeId);
        auto fixed =
            std::dynamic_pointer_cast<Vantle::Slot::FixComponent>(root->find(route.routeId));
        ASSERT_TRUE(fixed);
        EXPECT_EQ(fixed->sourcePin, route.sourcePin);
        EXPECT_EQ(fixed->targetPin, route.targetPin);
        // A route's amount is stored as the normalized value of its module's first parameter.
        EXPECT_FLOAT_EQ(normalized(*root, route.routeId, 0), route.amount);
    }
    // Amp envelope to volume at +100 %, velocity to volume at 0 %.
    auto ampEnvRoute =
        std::dynamic_pointer_cast<Vantle::Slot::FixComponent>(root->find(Id::kAmpEnvToAmpVolume));
    EXPECT_EQ(ampEnvRoute->pinId(0, 1), 4);
    EXPECT_EQ(ampEnvRoute->pinId(0, 0), 8);
    EXPECT_FLOAT_EQ(root->find(Id::kAmpEnvToAmpVolume)->parameters.at(0)->plain, 100.f);
    EXPECT_FLOAT_EQ(root->find(Id::kVelocityToAmpVolume)->parameters.at(0)->plain, 0.f);
    EXPECT_EQ(ampEnvRoute->sourcePin, makeId(0, Id::kAmpEnv));

    EXPECT_FLOAT_EQ(normalized(*root, Id::kOsc2, 9), 1.f) << "Osc2 Sync Mode on";
    EXPECT_FLOAT_EQ(normalized(*root, Id::kOsc1, 9), 0.f) << "Osc1 Sync Mode stays off";
    EXPECT_FLOAT_EQ(normalized(*root, Id::kStereoDelay, 7), 1.f) << "delay Sync on";
}

TEST(EngineGraph, SecondRootReplacesTheCreators)
{
    auto first = Vantle::Component::create(0);
    // Building a second root must replace the creators the first one registered rather than add
    // more, so the registry's size stays the same; at least 14 confirms the first build registered
    // them.
    const auto registered = Tolvek::AudioCore::ComponentRegistry::instance().size();
    auto second = Vantle::Component::create(0);
    EXPECT_EQ(Tolvek::AudioCore::ComponentRegistry::instance().size(), registered);
    EXPECT_GE(registered, 14u);
    EXPECT_EQ(childIds(*second), childIds(*first));
}

TEST(EngineGraph, RootProcessorMirrorsTheTree)
{
    auto root = Vantle::Component::create(0);
    auto processor = root->createProcessor();
    ASSERT_TRUE(processor);
    EXPECT_EQ(processor->getId(), 0);
    // The processor tree keeps the component tree's root id and its children in the same order; an
    // id absent from the tree, such as 99, gives a null find.
    EXPECT_EQ(childIds(*processor), (std::vector<int32_t>{13, 36, 44, 37}));
    EXPECT_FALSE(processor->find(99));
}
