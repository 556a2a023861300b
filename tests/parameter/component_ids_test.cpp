/*
 * Checks that a parameter tag packs the parameter index into the upper 16 bits above the module
 * number, and that the module numbers reserved for user slots and fixed routes hold their expected
 * values.
 */
#include "parameter/component_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

TEST(ParameterTag, PacksIndexAboveModuleId)
{
    EXPECT_EQ(makeTag(1, ComponentId::kOsc2), 65538);       // Osc2 Pitch, 0x10002
    EXPECT_EQ(makeTag(65, ComponentId::kStepSeq), 4259884); // StepSeq Speed, 0x41002C
    EXPECT_EQ(makeTag(2, ComponentId::kFilterEnv), 131077); // state key "131077"
    // With index 0 the tag is the bare module number.
    EXPECT_EQ(makeTag(0, ComponentId::kStereoDelay), ComponentId::kStereoDelay);
    static_assert(makeTag(3, 9) == 0x30009);
}

TEST(ComponentIds, RoutesAndSlotsUseTheReservedNumbers)
{
    // Slots are compared in order; 29, skipped between 28 and 30, is kModEnv.
    const std::array<int32_t, 8> slots{23, 24, 25, 26, 27, 28, 30, 31};
    EXPECT_EQ(ComponentId::kUserSlots, slots);
    // Routes are compared as a set, so their order in the array does not matter.
    const std::set<int32_t> routes(ComponentId::kFixedRoutes.begin(),
                                   ComponentId::kFixedRoutes.end());
    const std::set<int32_t> expected{14, 15, 16, 19, 20, 21, 22, 32, 33, 34, 35, 39, 40, 41, 42};
    EXPECT_EQ(routes, expected);
    EXPECT_EQ(ComponentId::kVelocityToAmpVolume, 21);
    EXPECT_EQ(ComponentId::kFilterEnvToCutoff, 22);
    EXPECT_EQ(ComponentId::kKeyTrackToCutoff, 32);
    EXPECT_EQ(ComponentId::kModEnv, 29);
}

} // namespace
} // namespace Vantle::Test
