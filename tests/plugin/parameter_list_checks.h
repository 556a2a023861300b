#pragma once

// What the common VST3 validators check of an initialized controller's parameter list, run
// on the linked controller and on the one inside the built bundle alike.

#include "tests/plugin/hosted_controller.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace Vantle::Test
{

inline void expectParameterListPassesValidatorChecks(HostedController& controller)
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    const std::vector<ParameterInfo> infos = controller.parameterInfos();
    std::set<int32> unitIds;
    for (int32 i = 0; i < controller.units->getUnitCount(); ++i)
    {
        UnitInfo unit{};
        ASSERT_EQ(controller.units->getUnitInfo(i, unit), kResultOk);
        unitIds.insert(unit.id);
    }

    IEditController& edit = *controller.edit;
    std::set<ParamID> ids;
    for (const ParameterInfo& info : infos)
    {
        SCOPED_TRACE(info.id);
        EXPECT_TRUE(ids.insert(info.id).second) << "duplicate id";
        EXPECT_NE(info.id, kNoParamId);
        EXPECT_FALSE(toU16String(info.title).empty());
        EXPECT_FALSE(toU16String(info.shortTitle).empty());
        EXPECT_GE(info.defaultNormalizedValue, 0.0);
        EXPECT_LE(info.defaultNormalizedValue, 1.0);
        EXPECT_EQ(edit.getParamNormalized(info.id), info.defaultNormalizedValue);
        EXPECT_GE(info.stepCount, 0);
        EXPECT_EQ(unitIds.count(info.unitId), 1u) << "a unit that exists";
        // Read-only, hidden and bypass parameters need handling this instrument never asks for.
        EXPECT_EQ(info.flags & ~(ParameterInfo::kCanAutomate | ParameterInfo::kIsList), 0);

        ParameterInfo byIndex{};
        ASSERT_EQ(edit.getParameterInfo(int32(std::distance(infos.data(), &info)), byIndex),
                  kResultOk);
        EXPECT_EQ(std::memcmp(&byIndex, &info, sizeof(ParameterInfo)), 0);

        // Every list is stepped; every step sits at its share of the plain range and shows its
        // own text.
        if (info.flags & ParameterInfo::kIsList)
        {
            EXPECT_GT(info.stepCount, 0);
        }
        if (info.stepCount > 0)
        {
            const ParamValue low = edit.normalizedParamToPlain(info.id, 0.0);
            const ParamValue high = edit.normalizedParamToPlain(info.id, 1.0);
            std::set<std::u16string> texts;
            for (int32 step = 0; step <= info.stepCount; ++step)
            {
                const ParamValue v = double(step) / info.stepCount;
                EXPECT_EQ(edit.normalizedParamToPlain(info.id, v),
                          low + (high - low) * step / info.stepCount);
                texts.insert(controller.valueText(info.id, v));
            }
            EXPECT_EQ(texts.size(), std::size_t(info.stepCount) + 1);
        }
        for (const ParamValue v : {0.0, info.defaultNormalizedValue, 1.0})
            EXPECT_FALSE(controller.valueText(info.id, v).empty());
        // The default survives the way to plain and back (a level's floor need not: everything
        // below it is silence).
        const ParamValue plain = edit.normalizedParamToPlain(info.id, info.defaultNormalizedValue);
        EXPECT_NEAR(edit.plainParamToNormalized(info.id, plain), info.defaultNormalizedValue, 1e-6);
    }

    ParameterInfo info{};
    const auto count = static_cast<int32>(infos.size());
    for (const int32 index : {-1, count, count + 1, INT_MAX, INT_MIN})
    {
        SCOPED_TRACE(index);
        EXPECT_NE(edit.getParameterInfo(index, info), kResultOk);
    }
}

} // namespace Vantle::Test
