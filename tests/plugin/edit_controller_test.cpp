/*
 * Checks what the plugin's edit controller shows a host: the parameter list, the unit tree, note
 * expression types, value-to-text conversion both ways, and MIDI controller assignments.
 * `expectedParameters` rebuilds the parameter list from the module tables in `kHostOrder` and
 * skips hidden tags, and the first test compares it row by row with what the controller reports.
 * Hand-written sample cases then pin down single values independently of the tables. The fixture
 * initializes a `ControllerHost` before each test, and the tests reach the controller through its
 * `edit`, `units`, `notes` and `midi` interfaces.
 */
#include "plugin/edit_controller.h"

#include "tests/plugin/controller_host.h"
#include "tests/plugin/parameter_list_checks.h"

#include "graph/component.h"
#include "parameter/component_ids.h"
#include "parameter/hidden_parameter_list.h"
#include "parameter/module_tables.h"
#include "vst/platform_helpers.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::asTChar;
using Vantle::Test::ControllerHost;
using Vantle::Test::toU16String;
namespace P = Tolvek::Parameter;
namespace Id = Tolvek::Parameter::ComponentId;

namespace
{

// One module as the host sees it: its unit id, and a function that returns its parameter table.
// The table is fetched only when `expectedParameters` calls the function.
struct Module
{
    int32 id;
    // Called once per module in `expectedParameters`, and the loop iterates over the table it
    // returns.
    const P::ParameterTable& (*table)();
};

// The order in which the host lists the parameters.
const Module kHostOrder[] = {
    {23, &P::SlotParameters},       {24, &P::SlotParameters},     {25, &P::SlotParameters},
    {26, &P::SlotParameters},       {27, &P::SlotParameters},     {28, &P::SlotParameters},
    {30, &P::SlotParameters},       {31, &P::SlotParameters},     {22, &P::SlotParameters},
    {32, &P::SlotParameters},       {21, &P::SlotParameters},     {13, &P::VoiceMasterParameters},
    {9, &P::MatrixParameters},      {3, &P::NoiseParameters},     {10, &P::MixerParameters},
    {1, &P::MultiOscParameters},    {2, &P::MultiOscParameters},  {7, &P::LfoParameters},
    {11, &P::LfoParameters},        {4, &P::EnvelopeParameters},  {5, &P::EnvelopeParameters},
    {29, &P::EnvelopeParameters},   {8, &P::AmplifierParameters}, {6, &P::FilterParameters},
    {36, &P::DistortionParameters}, {37, &P::DelayParameters},    {44, &P::TGateParameters},
};

// One row the host should see: its tag, the module that must appear as its `unitId`, and the
// catalogue entry its texts, step count, default and flags come from.
struct ExpectedParameter
{
    int32 tag;
    int32 moduleId;
    // Points into the table returned by the module's `table()`.
    const P::ParameterSpec* spec;
};

// Builds the expected host list: modules in `kHostOrder` order, each table's rows in their own
// iteration order, with hidden tags dropped. For example, row 0 of module 23 comes first with tag
// 23, and StepSeq's row 0x49 comes last as 0x49002C. The tag keeps the row index in the upper 16
// bits and the module id in the lower 16.
std::vector<ExpectedParameter> expectedParameters()
{
    std::vector<ExpectedParameter> expected;
    for (const Module& module : kHostOrder)
        for (const auto& [index, spec] : module.table())
        {
            const int32 tag = P::makeTag(index, module.id);
            // Hidden tags exist in the tables but must not reach the host, so they are left out
            // here as well.
            if (!P::isHiddenParameter(tag)) expected.push_back({tag, module.id, &spec});
        }
    return expected;
}

// Linear search by parameter id. Returns nullptr when no entry matches; otherwise it returns a
// pointer into `infos`, which is only valid while that vector lives.
const ParameterInfo* findInfo(const std::vector<ParameterInfo>& infos, int32 tag)
{
    const auto found = std::find_if(infos.begin(), infos.end(),
                                    [tag](const ParameterInfo& i) { return i.id == ParamID(tag); });
    return found == infos.end() ? nullptr : &*found;
}

class EditControllerTest : public ::testing::Test
{
protected:
    // An `ASSERT` failure in `SetUp` stops the test before its body runs, so no test works against
    // an uninitialized controller.
    void SetUp() override { ASSERT_EQ(host.initialize(), kResultOk); }
    ControllerHost host;
};

} // namespace

TEST_F(EditControllerTest, OffersTheCatalogueAsHostParametersInHostOrder)
{
    const std::vector<ParameterInfo> infos = host.parameterInfos();
    // 193 is the number of rows the 27 modules offer once their hidden rows are removed.
    ASSERT_EQ(infos.size(), 193u);
    EXPECT_EQ(infos.front().id, 23u);      // Slot1 Depth
    EXPECT_EQ(infos.back().id, 0x49002Cu); // StepSeq Shuffle

    const std::vector<ExpectedParameter> expected = expectedParameters();
    ASSERT_EQ(expected.size(), infos.size());
    for (std::size_t i = 0; i < infos.size(); ++i)
    {
        const ParameterInfo& info = infos[i];
        const ExpectedParameter& want = expected[i];
        // The trace names the index and tag, so a single mismatch in the 193 rows can be located.
        SCOPED_TRACE(testing::Message() << "index " << i << " tag " << want.tag);
        EXPECT_EQ(info.id, ParamID(want.tag));
        EXPECT_EQ(toU16String(info.title), PluginBase::utf8ToUtf16(want.spec->name));
        EXPECT_EQ(toU16String(info.shortTitle), PluginBase::utf8ToUtf16(want.spec->shortName));
        EXPECT_EQ(toU16String(info.units), PluginBase::utf8ToUtf16(want.spec->units));
        EXPECT_EQ(info.stepCount, want.spec->converter->stepCount());
        // The catalogue default is converted to double before the exact comparison.
        EXPECT_EQ(info.defaultNormalizedValue, double(want.spec->defaultValue));
        EXPECT_EQ(info.unitId, want.moduleId);
        // Only the catalogue's `CanAutomate` and `IsList` bits map to host flags; any other
        // catalogue flag must leave `info.flags` unchanged.
        const int32 flags =
            ((want.spec->flags & P::CanAutomate) ? ParameterInfo::kCanAutomate : 0) |
            ((want.spec->flags & P::IsList) ? ParameterInfo::kIsList : 0);
        EXPECT_EQ(info.flags, flags);
        // A freshly initialized controller must already hold every parameter at its default.
        EXPECT_EQ(host.edit->getParamNormalized(info.id), info.defaultNormalizedValue);
    }
}

// Fixed expectations, independent of the tables, so a wrong table entry cannot pass by also being
// the source of the expectation.
TEST_F(EditControllerTest, ParameterSamplesFromTheCatalogue)
{
    const std::vector<ParameterInfo> infos = host.parameterInfos();
    struct Case
    {
        const char* name;
        int32 tag;
        std::u16string title, shortTitle, units;
        int32 flags, stepCount, unitId;
        double defaultValue, tolerance;
    };
    constexpr int32 kAuto = ParameterInfo::kCanAutomate;
    // List parameters are automatable too, so `kList` carries both bits. A step count of 21, as
    // for the Slot8 sync, means 22 entries.
    constexpr int32 kList = ParameterInfo::kCanAutomate | ParameterInfo::kIsList;
    const Case cases[] = {
        {"slot1_depth", 23, u"Depth", u"Dpt", u"%", kAuto, 0, 23, 0.5, 0.0},
        {"slot8_sync", 0x4001F, u"Sync", u"Syn", u"Note", kList, 21, 31, 0.0, 0.0},
        {"velocity_route_depth", 21, u"Depth", u"Dpt", u"%", kAuto, 0, 21, 0.5, 0.0},
        {"voice_sustain_not_automatable", 0x2000D, u"Sustain", u"Susn", u"", 0, 1, 13, 0.0, 0.0},
        {"osc1_wave", 0x30001, u"Wave", u"Wav", u"", kList, 3, 1, 0.0, 0.0},
        {"noise_active_list", 0x20003, u"Active", u"Act", u"", kList, 1, 3, 1.0, 0.0},
        {"filter_type", 0x20006, u"Type", u"Typ", u"", kList, 14, 6, 0.0, 0.0},
        {"amp_volume", 8, u"Volume", u"Vol", u"dB", kAuto, 0, 8, 1.0, 0.0},
        {"lfo_rate_note", 0x40007, u"Rate*", u"Rt*", u"Note", kAuto, 20, 7, 0.0, 0.0},
        {"env_attack_computed_default", 4, u"Attack", u"Atk", u"s", kAuto, 0, 4, 0.0019338741,
         1e-8},
        {"pbend_range", 0x20009, u"PBendRange", u"PBR", u"st", kAuto, 0, 9, 1.0 / 63.0, 1e-7},
        {"delay_l_rate", 0x50025, u"L-Rate", u"LRt", u"Note", kList, 20, 37, 0.5, 0.0},
        {"tgate_step_l02_off", 0x1002C, u"StepL02", u"L02", u"", kAuto, 1, 44, 0.0, 0.0},
        {"tgate_step_r05_on", 0x24002C, u"StepR05", u"R05", u"", kAuto, 1, 44, 1.0, 0.0},
        {"tgate_speed", 0x41002C, u"Speed", u"Spd", u"Note", kAuto, 23, 44, 2.0 / 23.0, 1e-7},
        {"tgate_contour", 0x42002C, u"Contour", u"Ctr", u"s", kAuto, 0, 44, 0.9851451, 1e-6},
    };
    // A tolerance of 0 means an exact match. Computed defaults, such as the envelope attack or
    // 2/23 for the gate speed, get a small tolerance instead.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ParameterInfo* info = findInfo(infos, c.tag);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(toU16String(info->title), c.title);
        EXPECT_EQ(toU16String(info->shortTitle), c.shortTitle);
        EXPECT_EQ(toU16String(info->units), c.units);
        EXPECT_EQ(info->flags, c.flags);
        EXPECT_EQ(info->stepCount, c.stepCount);
        EXPECT_EQ(info->unitId, c.unitId);
        EXPECT_NEAR(info->defaultNormalizedValue, c.defaultValue, c.tolerance);
    }
}

// A hidden tag must be missing from the list, and the controller must also refuse to format it.
// This covers the value lookup as well as the listing.
TEST_F(EditControllerTest, HiddenTagsAndEngineOnlyRoutesNeverReachTheHost)
{
    const std::vector<ParameterInfo> infos = host.parameterInfos();
    for (const int32 tag : P::HiddenParameterList)
    {
        SCOPED_TRACE(tag);
        EXPECT_EQ(findInfo(infos, tag), nullptr);
        String128 string{};
        EXPECT_NE(host.edit->getParamStringByValue(ParamID(tag), 0.5, string), kResultOk);
    }
    // Counts the listed parameters per unit, so the routes can be checked both for how many
    // parameters they offer and for whether they offer any at all.
    std::map<int32, int> perUnit;
    for (const ParameterInfo& info : infos)
        ++perUnit[info.unitId];
    // The three routes the editor shows offer their Depth alone.
    for (const int32 route : {22, 32, 21})
    {
        SCOPED_TRACE(route);
        // `operator[]` inserts a zero for a missing unit, so a route without entries fails here
        // rather than crashing.
        EXPECT_EQ(perUnit[route], 1);
        EXPECT_NE(findInfo(infos, route), nullptr);
    }
    for (const int32 route : {14, 15, 16, 19, 20, 33, 34, 35, 39, 40, 41, 42})
    {
        SCOPED_TRACE(route);
        // `count` is used here because `operator[]` would insert the key it is asked about.
        EXPECT_EQ(perUnit.count(route), 0u);
    }
}

// The rows each module keeps from the host, asked of the controller (the modules it offers and
// their rows) and of the engine (how many rows each module has).
TEST_F(EditControllerTest, EachOfferedModuleHidesExactlyItsEngineOnlyRows)
{
    // Rows each module holds back from the host, in ascending order. A module missing from this
    // map must offer every row it has.
    const std::map<int32, std::vector<int32>> hiddenRows = {
        {1, {0, 2, 8, 9, 10, 11, 12, 13}},
        {2, {2, 9, 10, 11, 12, 13}},
        {3, {0}},
        {7, {2, 3}},
        {11, {2, 3}},
        {9, {5}},
        {13, {0}},
        {36, {1}},
        {37, {3, 4, 7}},
        {21, {1, 2, 3, 4}},
        {22, {1, 2, 3, 4}},
        {32, {1, 2, 3, 4}},
    };
    std::map<int32, std::set<int32>> offered;
    for (const ParameterInfo& info : host.parameterInfos())
    {
        // Splits the tag into module (low 16 bits) and row index (high bits), and requires the
        // module to be the reported unit.
        const int32 module = int32(info.id & 0xFFFF);
        EXPECT_EQ(info.unitId, module);
        offered[module].insert(int32(info.id >> 16));
    }
    // 27 is the number of entries in `kHostOrder`.
    EXPECT_EQ(offered.size(), 27u);
    // Builds the engine's component tree from the root so that each module's real row count can be
    // read.
    const auto engine = Vantle::Component::create(Id::kRoot);
    ASSERT_TRUE(engine);
    for (const auto& [module, indices] : offered)
    {
        SCOPED_TRACE(module);
        const auto component = engine->find(module);
        ASSERT_TRUE(component);
        const auto rowCount = int32(component->parameters.size());
        // No offered row may lie beyond the engine's rows. The set is ordered, so `rbegin` is the
        // highest index.
        EXPECT_LT(*indices.rbegin(), rowCount);
        std::vector<int32> hidden;
        // The hidden rows are every engine row the host does not see, in ascending order. For
        // Noise (3), only row 0 is missing, so its offered rows start at 1.
        for (int32 index = 0; index < rowCount; ++index)
            if (!indices.count(index)) hidden.push_back(index);
        const auto expected = hiddenRows.find(module);
        EXPECT_EQ(hidden, expected == hiddenRows.end() ? std::vector<int32>{} : expected->second);
    }
    // Every module listed as hiding rows must actually be offered, so a wrong key in `hiddenRows`
    // cannot pass unnoticed.
    for (const auto& [module, rows] : hiddenRows)
        EXPECT_EQ(offered.count(module), 1u) << module;
}

// What the common VST3 validators check of a parameter list.
TEST_F(EditControllerTest, ParameterListPassesConformanceChecks)
{
    Vantle::Test::expectParameterListPassesValidatorChecks(host);
}

TEST_F(EditControllerTest, ValueTextsBothWays)
{
    struct ToText
    {
        const char* name;
        ParamID tag;
        ParamValue value;
        std::u16string expected;
    };
    // Wave has step count 3, so 1/3 selects the second of four entries. A volume of 0 is shown as
    // "-oo" rather than a number.
    const ToText toText[] = {
        {"list_entry", 0x30001, 1.0 / 3.0, u"Square"},
        {"cutoff_top", 6, 1.0, u"22050.0"},
        {"volume_floor", 8, 0.0, u"-oo"},
        {"volume_unity", 8, 1.0, u"0.0"},
        {"mixer_ratio", 10, 0.5, u"50:50"},
        {"noise_white", 0x10003, 0.5, u"White"},
        {"contour_start", 0x42002C, 0.0, u"4.000"},
        {"lfo_rate_note_first", 0x40007, 0.0, u"4"},
        {"delay_rate_first", 0x50025, 0.0, u"1/64T"},
    };
    for (const ToText& c : toText)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host.valueText(c.tag, c.value), c.expected);
    }

    struct FromText
    {
        const char* name;
        ParamID tag;
        const char16_t* input;
        tresult result;
        double expected, tolerance;
    };
    // List parameters take an index and refuse entry names. Text outside the range is clamped, as
    // "250" percent becomes 1.0. "-oo" parses to a small positive value, not 0. Refused inputs
    // expect -1 with tolerance 0: the value must keep its preset.
    const FromText fromText[] = {
        {"list_index", 0x30001, u"1", kResultOk, 1.0 / 3.0, 1e-7},
        {"list_entry_text_refused", 0x30001, u"Square", kResultFalse, -1.0, 0.0},
        {"cutoff_with_unit", 6, u"664.0784 Hz", kResultOk, 0.5, 1e-6},
        {"volume_floor", 8, u"-oo", kResultOk, 0.000015849, 1e-9},
        {"percent_above_range", 0x10008, u"250", kResultOk, 1.0, 0.0},
        {"letters_refused", 6, u"loud", kResultFalse, -1.0, 0.0},
        {"empty_refused", 6, u"", kResultFalse, -1.0, 0.0},
        {"hidden_tag_refused", 13, u"4", kResultFalse, -1.0, 0.0},
    };
    for (const FromText& c : fromText)
    {
        SCOPED_TRACE(c.name);
        // Copied into a local string because the interface takes a non-const `TChar` pointer.
        std::u16string input = c.input;
        // Preset to -1 so that a call which refuses the text can be seen not to write to the
        // value.
        ParamValue value = -1.0;
        EXPECT_EQ(host.edit->getParamValueByString(
                      c.tag, const_cast<TChar*>(asTChar(input.c_str())), value),
                  c.result);
        EXPECT_NEAR(value, c.expected, c.tolerance);
    }
    ParamValue value = -1.0;
    // A null string is refused, and `value` must stay untouched.
    EXPECT_NE(host.edit->getParamValueByString(6, nullptr, value), kResultOk);
    EXPECT_EQ(value, -1.0);

    // Plain values of a falling range keep their direction.
    EXPECT_EQ(host.edit->normalizedParamToPlain(0x42002C, 0.0), 4.0);
    // The contour runs from 4.0 at normalized 0 down to 0.001 at 1.
    EXPECT_NEAR(host.edit->normalizedParamToPlain(0x42002C, 1.0), 0.001, 1e-6);
}

// Units come back in this index order. The root has parent -1, and the slots and the three routes
// are children of ModMatrix (9).
TEST_F(EditControllerTest, UnitsFormTheModuleTree)
{
    struct Case
    {
        int32 id, parent;
        std::u16string name;
    };
    const Case expected[] = {
        {0, -1, u"Vantle"},
        {9, 0, u"ModMatrix"},
        {23, 9, u"Slot1"},
        {24, 9, u"Slot2"},
        {25, 9, u"Slot3"},
        {26, 9, u"Slot4"},
        {27, 9, u"Slot5"},
        {28, 9, u"Slot6"},
        {30, 9, u"Slot7"},
        {31, 9, u"Slot8"},
        {22, 9, u"FiltEnv->Filter.Cutoff"},
        {32, 9, u"KeyTrack->Filter.Cutoff"},
        {21, 9, u"Velocity->Amp.Volume"},
        {1, 0, u"Osc1"},
        {2, 0, u"Osc2"},
        {3, 0, u"Noise"},
        {4, 0, u"AmpEnv"},
        {5, 0, u"FilterEnv"},
        {29, 0, u"ModEnv"},
        {7, 0, u"Lfo1"},
        {11, 0, u"Lfo2"},
        {10, 0, u"Mixer"},
        {6, 0, u"Filter"},
        {8, 0, u"Amp"},
        {13, 0, u"Voice"},
        {37, 0, u"StereoDelay"},
        {36, 0, u"Distortion"},
        {44, 0, u"StepSeq"},
    };
    ASSERT_EQ(host.units->getUnitCount(), int32(std::size(expected)));
    for (int32 i = 0; i < host.units->getUnitCount(); ++i)
    {
        SCOPED_TRACE(i);
        UnitInfo unit{};
        ASSERT_EQ(host.units->getUnitInfo(i, unit), kResultOk);
        EXPECT_EQ(unit.id, expected[i].id);
        EXPECT_EQ(unit.parentUnitId, expected[i].parent);
        EXPECT_EQ(toU16String(unit.name), expected[i].name);
        EXPECT_EQ(unit.programListId, kNoProgramListId);
    }
    UnitInfo unit{};
    // -1, 28 (one past the last unit), INT_MAX and INT_MIN must all be refused.
    for (const int32 index : {-1, 28, INT_MAX, INT_MIN})
    {
        SCOPED_TRACE(index);
        EXPECT_NE(host.units->getUnitInfo(index, unit), kResultOk);
    }
    EXPECT_EQ(host.units->getProgramListCount(), 0);
}

TEST_F(EditControllerTest, NoteExpressionTypes)
{
    ASSERT_EQ(host.notes->getNoteExpressionCount(0, 0), 4);
    struct Case
    {
        NoteExpressionTypeID typeId;
        std::u16string title, shortTitle, units;
        int32 unitId;
        double defaultValue, minimum, maximum;
        int32 stepCount, flags;
        ParamID associated;
    };
    // The volume range ends at 0.25, which is also its default. Pan is linked to parameter
    // 0x10008, row 1 of the Amp module (8). Tuning and the custom type (100000) belong to no
    // module, so their `unitId` is -1.
    const Case expected[] = {
        {kVolumeTypeID, u"Volume", u"Vol", u"dB", 8, 0.25, 0.0, 0.25, 0,
         NoteExpressionTypeInfo::kIsAbsolute, 0},
        {kPanTypeID, u"Pan", u"Pan", u"%", 8, 0.5, 0.0, 1.0, 0,
         NoteExpressionTypeInfo::kIsBipolar | NoteExpressionTypeInfo::kAssociatedParameterIDValid,
         0x10008},
        {kTuningTypeID, u"Tuning", u"Tun", u"st", -1, 0.5, 0.0, 1.0, 0,
         NoteExpressionTypeInfo::kIsBipolar, 0},
        {100000, u"Custom", u"Cstm", u"%", -1, 0.5, 0.0, 1.0, 0, 0, 0},
    };
    for (int32 i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const Case& c = expected[i];
        NoteExpressionTypeInfo info{};
        // Every bus and channel has the same types.
        ASSERT_EQ(host.notes->getNoteExpressionInfo(i % 2, int16(i * 5), i, info), kResultOk);
        EXPECT_EQ(info.typeId, c.typeId);
        EXPECT_EQ(toU16String(info.title), c.title);
        EXPECT_EQ(toU16String(info.shortTitle), c.shortTitle);
        EXPECT_EQ(toU16String(info.units), c.units);
        EXPECT_EQ(info.unitId, c.unitId);
        EXPECT_EQ(info.valueDesc.defaultValue, c.defaultValue);
        EXPECT_EQ(info.valueDesc.minimum, c.minimum);
        EXPECT_EQ(info.valueDesc.maximum, c.maximum);
        EXPECT_EQ(info.valueDesc.stepCount, c.stepCount);
        EXPECT_EQ(info.flags, c.flags);
        // The associated id is only meaningful when the flag is set, so it is checked only then.
        if (c.flags & NoteExpressionTypeInfo::kAssociatedParameterIDValid)
        {
            EXPECT_EQ(info.associatedParameterId, c.associated);
        }
    }
    NoteExpressionTypeInfo info{};
    // Index 4 is one past the four types. It and the other out-of-range indices must give
    // `kInvalidArgument`, not `kResultFalse`.
    for (const int32 index : {4, -1, INT_MAX})
        EXPECT_EQ(host.notes->getNoteExpressionInfo(0, 0, index, info), kInvalidArgument);
}

TEST_F(EditControllerTest, NoteExpressionTexts)
{
    struct ToText
    {
        const char* name;
        NoteExpressionTypeID typeId;
        NoteExpressionValue value;
        std::u16string expected;
    };
    // Pan text comes from the Amp pan parameter, so 0.75 reads "50.0". The custom type shows a
    // percentage of its value.
    const ToText toText[] = {
        {"volume_two_decimals", kVolumeTypeID, 0.25, u"0.25"},
        {"pan_through_amp_pan", kPanTypeID, 0.75, u"50.0"},
        {"tuning_centre", kTuningTypeID, 0.5, u"0.0"},
        {"custom_quarter", 100000, 0.25, u"25.0"},
    };
    for (const ToText& c : toText)
    {
        SCOPED_TRACE(c.name);
        String128 string{};
        EXPECT_EQ(host.notes->getNoteExpressionStringByValue(1, 3, c.typeId, c.value, string),
                  kResultOk);
        EXPECT_EQ(toU16String(string), c.expected);
    }
    String128 string{};
    // Vibrato is not among the offered types, so it has no text.
    EXPECT_EQ(host.notes->getNoteExpressionStringByValue(0, 0, kVibratoTypeID, 0.5, string),
              kResultFalse);

    struct FromText
    {
        const char* name;
        NoteExpressionTypeID typeId;
        const char16_t* input;
        tresult result;
        double expected;
    };
    // The tuning result is compared with `0.55f` widened to double, because the parsed value
    // carries float precision. Refused cases must leave the preset -1.
    const FromText fromText[] = {
        {"tuning_semitones", kTuningTypeID, u"12", kResultOk, double(0.55f)},
        {"pan_percent", kPanTypeID, u"-100", kResultOk, 0.0},
        {"custom_percent", 100000, u"75", kResultOk, 0.75},
        {"empty", kTuningTypeID, u"", kResultFalse, -1.0},
        {"letters", kTuningTypeID, u"up", kResultFalse, -1.0},
        {"unknown_type", kBrightnessTypeID, u"0.5", kResultFalse, -1.0},
    };
    for (const FromText& c : fromText)
    {
        SCOPED_TRACE(c.name);
        NoteExpressionValue value = -1.0;
        EXPECT_EQ(
            host.notes->getNoteExpressionValueByString(0, 0, c.typeId, asTChar(c.input), value),
            c.result);
        EXPECT_EQ(value, c.expected);
    }
}

// `id` is preset to 777. `kInvalidArgument` must leave it unchanged, while `kResultFalse` must set
// it to `kNoParamId`. This shows how an unassigned controller differs from an invalid one.
TEST_F(EditControllerTest, MidiControllersDriveTheirParameters)
{
    struct Case
    {
        const char* name;
        int16 controller;
        tresult result;
        ParamID id;
    };
    // `kPitchBend` is the last controller number the SDK defines, so 130 lies outside the table,
    // and so does -1.
    const Case cases[] = {
        {"mod_wheel", ControllerNumbers::kCtrlModWheel, kResultOk, 0x10009},
        {"sustain", ControllerNumbers::kCtrlSustainOnOff, kResultOk, 0x2000D},
        {"aftertouch", ControllerNumbers::kAfterTouch, kResultOk, 0x30009},
        {"pitch_bend", ControllerNumbers::kPitchBend, kResultOk, 0x9},
        {"volume_cc_free", ControllerNumbers::kCtrlVolume, kResultFalse, kNoParamId},
        {"above_table", 130, kInvalidArgument, 777},
        {"negative", -1, kInvalidArgument, 777},
    };
    const std::vector<ParameterInfo> infos = host.parameterInfos();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParamID id = 777;
        EXPECT_EQ(host.midi->getMidiControllerAssignment(0, 0, c.controller, id), c.result);
        EXPECT_EQ(id, c.id);
        // An assignment names a parameter the host knows.
        if (c.result == kResultOk)
        {
            EXPECT_NE(findInfo(infos, int32(id)), nullptr);
        }
    }
    ParamID id = 0;
    // Controller 64 on bus 1, channel 15 maps to the same sustain parameter as on bus 0, channel
    // 0.
    EXPECT_EQ(host.midi->getMidiControllerAssignment(1, 15, 64, id), kResultOk);
    EXPECT_EQ(id, 0x2000Du);
}
