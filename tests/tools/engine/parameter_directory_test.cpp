/*
 * Checks the parameter directory. findParameter resolves an address, written as Module.Parameter
 * or as module id:index, into a tag and a spec. normalizedFromText turns a list entry or a plain
 * number into a normalized value through that spec. moduleNames lists each module's name with its
 * table of rows. One test builds the real component graph and holds the names against it.
 */
#include "tools/engine/parameter_directory.h"

#include "graph/component.h"
#include "parameter/component_ids.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
using namespace Vantle::Tools;
namespace Id = Tolvek::Parameter::ComponentId;
using Tolvek::Parameter::makeTag;
} // namespace

TEST(ParameterDirectory, FindsParametersByNameOrNumber)
{
    struct Case
    {
        const char* address;
        int32_t tag; // 0: not found
    };
    // Names match case-sensitively, and a module name alone is no address. In the numeric form,
    // 6:1 resolves but 6:3 does not. A number no module has fails, and so does a non-number. A
    // name need not echo the id constant: Route22 is kFilterEnvToCutoff.
    const Case cases[] = {
        {"Filter.Cutoff", makeTag(0, Id::kFilter)},
        {"Filter.Type", makeTag(2, Id::kFilter)},
        {"Osc2.Sync Mode", makeTag(9, Id::kOsc2)},
        {"Delay.L-Rate", makeTag(5, Id::kStereoDelay)},
        {"Gate.StepR32", makeTag(63, Id::kStepSeq)},
        {"Voice.Sustain", makeTag(2, Id::kVoice)},
        {"Slot8.Depth", makeTag(0, Id::kSlot8)},
        {"Route22.Depth", makeTag(0, Id::kFilterEnvToCutoff)},
        {"6:1", makeTag(1, Id::kFilter)},
        {"Filter.cutoff", 0},
        {"Filter", 0},
        {"Osc3.Pitch", 0},
        {"6:3", 0},
        {"12:0", 0},
        {"x:0", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        const auto found = findParameter(c.address);
        EXPECT_EQ(found.has_value(), c.tag != 0);
        if (found)
        {
            EXPECT_EQ(found->tag, c.tag);
        }
    }
}

namespace
{

// Walks the component tree depth first and records the id and row count of each component with
// parameters. Components without parameters are not recorded, but their children are still
// visited.
void collectModulesWithParameters(const Tolvek::AudioCore::Component& node,
                                  std::map<int32_t, std::size_t>& rowCounts)
{
    for (const auto& child : node.children())
    {
        if (!child->parameters.empty()) rowCounts[child->id] = child->parameters.size();
        collectModulesWithParameters(*child, rowCounts);
    }
}

} // namespace

// Asked of the built graph: each module with parameters has one name, whose table has the
// module's rows.
TEST(ParameterDirectory, EveryModuleOfTheGraphHasOneName)
{
    const auto root = Vantle::Component::create(Id::kRoot);
    ASSERT_TRUE(root);
    std::map<int32_t, std::size_t> rowCounts;
    collectModulesWithParameters(*root, rowCounts);
    std::map<int32_t, std::size_t> named;
    for (const ModuleName& m : moduleNames())
    {
        SCOPED_TRACE(m.name);
        // emplace fails when the id already has a name, so a module named twice fails here.
        EXPECT_TRUE(named.emplace(m.id, m.table().size()).second) << "a second name";
    }
    // Equal maps mean the names cover exactly the graph's modules with parameters, each with the
    // same row count.
    EXPECT_EQ(named, rowCounts);
}

TEST(ParameterDirectory, ValuesAreListEntriesOrPlainNumbers)
{
    struct Case
    {
        const char* address;
        const char* text;
        float normalized; // < 0: refused
    };
    // Entry i of a list of n+1 maps to i/n, so 'AnlgLP24' is entry 12 of Filter.Type's 15 and
    // '---' is entry 0. Numbers are clamped to their range, so 99999 Hz gives 1 like 22050.
    // Amp.Volume -96 dB gives 10^(-96/20) ≈ 1.585e-5.
    const Case cases[] = {
        {"Filter.Type", "AnlgLP24", 12.f / 14.f},
        {"Filter.Type", "---", 0.f},
        {"Osc1.Wave", "Sine", 2.f / 3.f},
        {"Delay.Active", "On", 1.f},
        {"Delay.L-Rate", "1/4", 13.f / 20.f},
        {"Filter.Cutoff", "22050", 1.f},
        {"Filter.Cutoff", "20", 0.f},
        {"Filter.Cutoff", "99999", 1.f},
        {"Amp.Volume", "-96", 1.5848932e-5f}, // the normalized value is the linear gain
        {"Amp.Pan", "0", 0.5f},
        {"Filter.Type", "Banana", -1.f},
        {"Amp.Pan", "", -1.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.address) + " = " + c.text);
        const auto ref = findParameter(c.address);
        ASSERT_TRUE(ref);
        const auto normalized = normalizedFromText(*ref->spec, c.text);
        EXPECT_EQ(normalized.has_value(), c.normalized >= 0.f);
        if (normalized)
        {
            EXPECT_NEAR(*normalized, c.normalized, 1e-6f);
        }
    }
}
