#include "parameter/hidden_parameter_list.h"

#include "parameter/module_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Tolvek::Parameter
{
namespace
{

TEST(HiddenParameterList, HoldsFiftyOneDistinctTags)
{
    EXPECT_EQ(HiddenParameterList.size(), 51u);
    const std::set<int32_t> distinct(HiddenParameterList.begin(), HiddenParameterList.end());
    EXPECT_EQ(distinct.size(), 51u);
    EXPECT_EQ(HiddenParameterList.front(), makeTag(1, 22));
    EXPECT_EQ(HiddenParameterList.back(), makeTag(0, 13));
}

TEST(HiddenParameterList, AnswersMembership)
{
    struct Case
    {
        const char* name;
        int32_t tag;
        bool hidden;
    };
    const Case cases[] = {
        {"velocity_route_source", makeTag(1, 21), true},
        {"velocity_route_depth", makeTag(0, 21), false},
        {"osc2_sync_mode", makeTag(9, 2), true},
        {"osc2_sync", makeTag(8, 2), false},
        {"osc1_sync", makeTag(8, 1), true},
        {"voice_polyphony", makeTag(0, 13), true},
        {"voice_sustain", makeTag(2, 13), false},
        {"matrix_aux_in", makeTag(5, 9), true},
        {"delay_sync", makeTag(7, 37), true},
        {"tgate_speed", makeTag(65, 44), false},
        {"negative_ui_tag", -3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isHiddenParameter(c.tag), c.hidden);
    }
}

struct Module
{
    int32_t id;
    const ParameterTable& table;
    std::vector<int32_t> hiddenRows;
};

// The modules the controller registers, with the rows each one loses.
std::vector<Module> registeredModules()
{
    std::vector<Module> modules = {
        {1, MultiOscParameters(), {0, 2, 8, 9, 10, 11, 12, 13}},
        {2, MultiOscParameters(), {2, 9, 10, 11, 12, 13}},
        {3, NoiseParameters(), {0}},
        {4, EnvelopeParameters(), {}},
        {5, EnvelopeParameters(), {}},
        {29, EnvelopeParameters(), {}},
        {6, FilterParameters(), {}},
        {7, LfoParameters(), {2, 3}},
        {11, LfoParameters(), {2, 3}},
        {8, AmplifierParameters(), {}},
        {9, MatrixParameters(), {5}},
        {10, MixerParameters(), {}},
        {13, VoiceMasterParameters(), {0}},
        {36, DistortionParameters(), {1}},
        {37, DelayParameters(), {3, 4, 7}},
        {44, TGateParameters(), {}},
        {21, SlotParameters(), {1, 2, 3, 4}},
        {22, SlotParameters(), {1, 2, 3, 4}},
        {32, SlotParameters(), {1, 2, 3, 4}},
    };
    for (int32_t slot : ComponentId::kUserSlots)
        modules.push_back({slot, SlotParameters(), {}});
    return modules;
}

TEST(HiddenParameterList, HidesExactlyTheRowsEachModuleLoses)
{
    for (const Module& module : registeredModules())
    {
        SCOPED_TRACE(module.id);
        std::vector<int32_t> hidden;
        for (const auto& [index, spec] : module.table)
            if (isHiddenParameter(makeTag(index, module.id))) hidden.push_back(index);
        EXPECT_EQ(hidden, module.hiddenRows);
    }
}

// 27 registered modules minus the hidden rows is what a host lists.
TEST(HiddenParameterList, HostSeesOneHundredNinetyThreeParameters)
{
    const std::vector<Module> modules = registeredModules();
    ASSERT_EQ(modules.size(), 27u);
    std::size_t visible = 0;
    for (const Module& module : modules)
        for (const auto& [index, spec] : module.table)
            visible += !isHiddenParameter(makeTag(index, module.id));
    EXPECT_EQ(visible, 193u);
}

} // namespace
} // namespace Tolvek::Parameter
