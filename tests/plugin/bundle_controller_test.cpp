// The edit controller of the loaded module, reached only through its VST3
// interfaces: the parameter list with the checks the common validators make,
// units, note expressions, MIDI controller answers, and the per-user files
// it prepares on a first start and must never damage.

#include "tests/plugin/bundle_host.h"
#include "tests/plugin/parameter_list_checks.h"

#include "tests/vst/factory_midi_map.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::asTChar;
using Vantle::Test::BundleController;
using Vantle::Test::BundleTest;
using Vantle::Test::readFile;
using Vantle::Test::toU16String;
using Vantle::Test::writeFile;

namespace
{

// Searches by tag and returns a pointer into infos, so the result is valid only while that vector
// lives. It returns null when no entry has the tag, which is how the hidden-tag and MIDI checks
// tell whether a tag is listed.
const ParameterInfo* findInfo(const std::vector<ParameterInfo>& infos, ParamID tag)
{
    for (const ParameterInfo& info : infos)
        if (info.id == tag) return &info;
    return nullptr;
}

// Builds on BundleTest's loaded module and factory. Each test gets one controller that has been
// created but not initialized, so a test can act before initialize, as the MIDI test does when it
// writes the user's map first.
class BundleControllerTest : public BundleTest
{
protected:
    void SetUp() override
    {
        BundleTest::SetUp();
        // An ASSERT inside BundleTest::SetUp only returns from that function, so the failure is
        // checked here before factory is dereferenced.
        if (HasFatalFailure()) return;
        controller = std::make_unique<BundleController>(*factory);
        // All four interfaces must be present, because the tests call through edit, units, midi
        // and notes without further null checks.
        ASSERT_TRUE(controller->edit && controller->units && controller->midi && controller->notes);
    }
    // Frees the instance while the module is still loaded, ahead of the fixture's own member
    // teardown.
    void TearDown() override { controller.reset(); }

    std::unique_ptr<BundleController> controller;
};

// Every file the controller keeps per user, with the bytes of a first start.
std::map<std::string, std::string> firstStartFiles()
{
    // The two maps a user edits start as an empty JSON object plus a newline. The default map's
    // bytes come from factoryMidiMapText, so both this test and the module must agree with that
    // text.
    return {{"preferences.txt", "{}\n"},
            {"midimapping.txt", "{}\n"},
            {"midimapping.default.txt", Vantle::Test::factoryMidiMapText()}};
}

// Maps each entry's file name to its contents. std::map equality then fails on any extra, missing
// or changed file.
std::map<std::string, std::string> filesIn(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    // An entry that is not a regular file is recorded as a marker text instead of being read. A
    // stray folder therefore shows up as a mismatch.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? readFile(entry.path()) : std::string("<not a file>");
    return files;
}

} // namespace

TEST_F(BundleControllerTest, OffersTheCatalogueWithoutTheHiddenTags)
{
    // The parameter list is built by initialize; the cycle test shows the count drops to 0 after
    // terminate.
    ASSERT_EQ(controller->initialize(), kResultOk);
    const std::vector<ParameterInfo> infos = controller->parameterInfos();
    // The count, together with the first and last tags, pins both the size and the order of the
    // list.
    ASSERT_EQ(infos.size(), 193u);
    EXPECT_EQ(infos.front().id, 23u);      // Slot1 Depth
    EXPECT_EQ(infos.back().id, 0x49002Cu); // StepSeq Shuffle

    // Voice Polyphony, ModMatrix AuxIn, a named route's second row, and the
    // routes that live in the engine alone.
    for (const ParamID hidden : {0xDu, 0x50009u, 0x10016u, 0x2000Eu, 0x10u, 0x2Au})
    {
        SCOPED_TRACE(hidden);
        // A hidden tag must be missing from the list, and the controller must also refuse to print
        // a value for it. It cannot be reached by tag alone.
        EXPECT_EQ(findInfo(infos, hidden), nullptr);
        String128 string{};
        EXPECT_NE(controller->edit->getParamStringByValue(hidden, 0.5, string), kResultOk);
    }
    // The named routes show their Depth alone.
    std::map<int32, int> perUnit;
    // Counts listed parameters per unit. operator[] inserts 0 for a unit with none, so a route
    // with no parameter reads as 0 and fails rather than being skipped.
    for (const ParameterInfo& info : infos)
        ++perUnit[info.unitId];
    for (const int32 route : {22, 32, 21})
    {
        SCOPED_TRACE(route);
        // Each named route unit holds exactly one parameter, and that parameter's tag equals the
        // unit id. For example, unit 22 holds tag 22.
        EXPECT_EQ(perUnit[route], 1);
        EXPECT_NE(findInfo(infos, ParamID(route)), nullptr);
    }
}

// What the common VST3 validators ask of a parameter list.
TEST_F(BundleControllerTest, ParameterListPassesValidatorChecks)
{
    ASSERT_EQ(controller->initialize(), kResultOk);
    Vantle::Test::expectParameterListPassesValidatorChecks(*controller);
}

TEST_F(BundleControllerTest, UnitsFormOneTreeUnderTheProduct)
{
    ASSERT_EQ(controller->initialize(), kResultOk);
    // There are 28 units, read by index 0 to 27.
    ASSERT_EQ(controller->units->getUnitCount(), 28);
    std::map<int32, UnitInfo> units;
    for (int32 i = 0; i < 28; ++i)
    {
        UnitInfo unit{};
        ASSERT_EQ(controller->units->getUnitInfo(i, unit), kResultOk);
        // emplace returns false in .second when the id is already in the map, which flags a
        // duplicate unit id.
        EXPECT_TRUE(units.emplace(unit.id, unit).second) << "duplicate unit " << unit.id;
        EXPECT_FALSE(toU16String(unit.name).empty());
        EXPECT_EQ(unit.programListId, kNoProgramListId);
    }
    UnitInfo root{};
    // Index 0 must be the root: the root id, no parent and the product name.
    ASSERT_EQ(controller->units->getUnitInfo(0, root), kResultOk);
    EXPECT_EQ(root.id, kRootUnitId);
    EXPECT_EQ(root.parentUnitId, kNoParentUnitId);
    EXPECT_EQ(toU16String(root.name), u"Vantle");

    struct Case
    {
        int32 id, parent;
        std::u16string name;
    };
    // The named routes are children of unit 9 (ModMatrix), while Amp and StepSeq hang directly off
    // the root.
    const Case samples[] = {{9, 0, u"ModMatrix"},
                            {31, 9, u"Slot8"},
                            {22, 9, u"FiltEnv->Filter.Cutoff"},
                            {21, 9, u"Velocity->Amp.Volume"},
                            {8, 0, u"Amp"},
                            {44, 0, u"StepSeq"}};
    for (const Case& c : samples)
    {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(units.count(c.id), 1u);
        EXPECT_EQ(units[c.id].parentUnitId, c.parent);
        EXPECT_EQ(toU16String(units[c.id].name), c.name);
    }
    // Every non-root unit must name a parent that is itself among the reported units.
    for (const auto& [id, unit] : units)
    {
        if (id == kRootUnitId) continue;
        EXPECT_EQ(units.count(unit.parentUnitId), 1u) << "unit " << id << " has a parent";
    }

    UnitInfo unit{};
    // 28 is one past the last index and -1 is below the first; both must be refused.
    EXPECT_NE(controller->units->getUnitInfo(28, unit), kResultOk);
    EXPECT_NE(controller->units->getUnitInfo(-1, unit), kResultOk);
}

TEST_F(BundleControllerTest, NoteExpressionsDescribeAndPrintTheirValues)
{
    ASSERT_EQ(controller->initialize(), kResultOk);
    // Asked for bus 0, channel 0.
    ASSERT_EQ(controller->notes->getNoteExpressionCount(0, 0), 4);
    struct Case
    {
        const char* name;
        NoteExpressionTypeID typeId;
        std::u16string title;
        int32 unitId, flags;
        NoteExpressionValue probe;
        std::u16string probeText;
    };
    constexpr int32 kPanFlags =
        NoteExpressionTypeInfo::kIsBipolar | NoteExpressionTypeInfo::kAssociatedParameterIDValid;
    // Listed in the order the controller reports them: index i must return cases[i]. Each probe
    // value must print as the exact text shown, for example 0.75 on Pan as "50.0".
    const Case cases[] = {
        {"volume", kVolumeTypeID, u"Volume", 8, NoteExpressionTypeInfo::kIsAbsolute, 0.25, u"0.25"},
        {"pan", kPanTypeID, u"Pan", 8, kPanFlags, 0.75, u"50.0"},
        {"tuning", kTuningTypeID, u"Tuning", -1, NoteExpressionTypeInfo::kIsBipolar, 0.5, u"0.0"},
        {"custom", 100000, u"Custom", -1, 0, 0.25, u"25.0"},
    };
    for (int32 i = 0; i < 4; ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        NoteExpressionTypeInfo info{};
        // The channel argument is int16(i), so each case also asks a different channel, 0 to 3.
        // That shows the answer does not change with the channel.
        ASSERT_EQ(controller->notes->getNoteExpressionInfo(0, int16(i), i, info), kResultOk);
        EXPECT_EQ(info.typeId, c.typeId);
        EXPECT_EQ(toU16String(info.title), c.title);
        EXPECT_EQ(info.unitId, c.unitId);
        EXPECT_EQ(info.flags, c.flags);
        // Only Pan carries this flag, and it must then name Amp Pan.
        if (info.flags & NoteExpressionTypeInfo::kAssociatedParameterIDValid)
        {
            EXPECT_EQ(info.associatedParameterId, 0x10008u); // Amp Pan
        }

        String128 string{};
        EXPECT_EQ(
            controller->notes->getNoteExpressionStringByValue(0, 0, c.typeId, c.probe, string),
            kResultOk);
        EXPECT_EQ(toU16String(string), c.probeText);
        // Starts at -1 so that a call reporting success without writing a value fails the
        // EXPECT_NEAR below.
        NoteExpressionValue back = -1.0;
        EXPECT_EQ(controller->notes->getNoteExpressionValueByString(
                      0, 0, c.typeId, asTChar(c.probeText.c_str()), back),
                  kResultOk);
        // Parsing the printed text must give the probe back within 1e-6.
        EXPECT_NEAR(back, c.probe, 1e-6);
    }
    NoteExpressionTypeInfo info{};
    // One past the four expressions is a bad argument. Vibrato is a valid SDK type that this
    // controller does not offer, which is answered with the different code kResultFalse.
    EXPECT_EQ(controller->notes->getNoteExpressionInfo(0, 0, 4, info), kInvalidArgument);
    String128 string{};
    EXPECT_EQ(controller->notes->getNoteExpressionStringByValue(0, 0, kVibratoTypeID, 0.5, string),
              kResultFalse);
}

TEST_F(BundleControllerTest, MidiControllersAnswerWithTheirParameters)
{
    ParamID before = 0;
    // No map is loaded before initialize, so even the sustain pedal gets no answer yet.
    EXPECT_EQ(controller->midi->getMidiControllerAssignment(0, 0, 64, before), kResultFalse)
        << "nothing to answer before initialize";
    // The user's own map joins the built-in one; it may not take over a
    // built-in controller, nor name a parameter the host does not have (the
    // root's tag 0, hidden Voice Polyphony 13, a tag no module has).
    writeFile(home.file("midimapping.txt"),
              R"({"controllers":{"74":6,"1":7,"75":-0.5,"76":13,"77":123456}})");
    // The user's map is read during initialize, which is why it is written first.
    ASSERT_EQ(controller->initialize(), kResultOk);

    struct Case
    {
        const char* name;
        int16 controller;
        tresult result;
        ParamID id;
    };
    // The out-parameter starts at 777 each time. kResultFalse cases must overwrite it with
    // kNoParamId, while out-of-range controllers must leave it untouched. 128 and 129 are the
    // SDK's aftertouch and pitch-bend numbers, so 130 is the first number past them. Controller 1
    // stays the mod wheel's tag despite the user entry "1":7.
    const Case cases[] = {
        {"mod_wheel", ControllerNumbers::kCtrlModWheel, kResultOk, 0x10009},
        {"sustain", ControllerNumbers::kCtrlSustainOnOff, kResultOk, 0x2000D},
        {"aftertouch", ControllerNumbers::kAfterTouch, kResultOk, 0x30009},
        {"pitch_bend", ControllerNumbers::kPitchBend, kResultOk, 0x9},
        {"user_cutoff", 74, kResultOk, 6},
        {"user_root_tag", 75, kResultFalse, kNoParamId},
        {"user_hidden_tag", 76, kResultFalse, kNoParamId},
        {"user_unknown_tag", 77, kResultFalse, kNoParamId},
        {"unassigned", ControllerNumbers::kCtrlVolume, kResultFalse, kNoParamId},
        {"above_table", 130, kInvalidArgument, 777},
        {"negative", -1, kInvalidArgument, 777},
    };
    const std::vector<ParameterInfo> infos = controller->parameterInfos();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParamID id = 777;
        // Channel 5 is used here, unlike the channel 0 used elsewhere, so the assignments must not
        // depend on the channel.
        EXPECT_EQ(controller->midi->getMidiControllerAssignment(0, 5, c.controller, id), c.result);
        EXPECT_EQ(id, c.id);
        if (c.result == kResultOk)
        {
            // Any tag the controller hands out must be one the host can see in the parameter list.
            EXPECT_NE(findInfo(infos, id), nullptr) << "a parameter the host knows";
        }
    }
}

TEST_F(BundleControllerTest, AFirstStartWritesTheUsersFilesWithTheirExactBytes)
{
    // After a first initialize the product folder exists and holds exactly the three files, byte
    // for byte.
    ASSERT_EQ(controller->initialize(), kResultOk);
    ASSERT_TRUE(std::filesystem::is_directory(home.productFolder()));
    EXPECT_EQ(filesIn(home.productFolder()), firstStartFiles());
    // The length pins the default map text, so any change to it shows up here.
    EXPECT_EQ(firstStartFiles()["midimapping.default.txt"].size(), 827u);

    // Nothing is saved at terminate, nor when the module is left.
    EXPECT_EQ(controller->edit->terminate(), kResultOk);
    // The controller and the fixture's factory reference are dropped before module.exit, so the
    // module is left with no instance alive. The files are then compared again.
    controller.reset();
    factory = nullptr;
    EXPECT_TRUE(module.exit());
    EXPECT_EQ(filesIn(home.productFolder()), firstStartFiles());
}

// Files a user (or a crash) left broken: the controller starts, the MIDI
// answers stay the built-in ones, and not one byte of any file changes.
TEST_F(BundleControllerTest, BrokenUserFilesNeitherCrashNorGetOverwritten)
{
    struct Case
    {
        const char* name;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"preferences_not_json", "preferences.txt", "{\"editor\": {\"zoomFactor\": "},
        {"preferences_array", "preferences.txt", "[1, 2, 3]"},
        {"preferences_binary", "preferences.txt", std::string("\x00\xFF\xFE{\x80", 5)},
        {"preferences_empty", "preferences.txt", ""},
        {"mapping_not_json", "midimapping.txt", "{\"controllers\": {\"74\": "},
        {"mapping_wrong_types", "midimapping.txt",
         R"({"controllers":{"74":"six","75":-1,"76":1e300,"77":null,"x":6}})"},
        {"mapping_section_array", "midimapping.txt", R"({"controllers":[6,7,8]})"},
        {"mapping_binary", "midimapping.txt", std::string("\xEF\xBB\xBF\x00\x01", 5)},
        {"default_map_edited", "midimapping.default.txt", "{\"controllers\":{}}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts with no product folder. Only the one broken file exists, and the
        // controller creates the rest itself.
        std::filesystem::remove_all(home.productFolder());
        writeFile(home.file(c.file), c.bytes);

        // A new controller per case, made from the fixture's factory.
        BundleController fresh(*factory);
        ASSERT_EQ(fresh.initialize(), kResultOk);
        EXPECT_EQ(fresh.edit->getParameterCount(), 193);
        // Of controllers 0 to 129, only 1, 64, 128 and 129 answer, which are the built-in mod
        // wheel, sustain, aftertouch and pitch bend. No entry from a broken user map is applied,
        // and an edited default map does not remove the built-in answers.
        for (int16 cc = 0; cc < 130; ++cc)
        {
            ParamID id = 0;
            const tresult result = fresh.midi->getMidiControllerAssignment(0, 0, cc, id);
            const bool builtIn = cc == 1 || cc == 64 || cc == 128 || cc == 129;
            EXPECT_EQ(result, builtIn ? kResultOk : kResultFalse) << "controller " << cc;
        }
        EXPECT_EQ(fresh.edit->terminate(), kResultOk);
        // After terminate, the broken file still has exactly its original bytes, including the
        // empty and binary cases.
        EXPECT_EQ(readFile(home.file(c.file)), c.bytes);
    }
}

// A folder where a file should be: the controller must still start.
TEST_F(BundleControllerTest, AFolderInPlaceOfAFileIsLeftAlone)
{
    for (const char* file : {"preferences.txt", "midimapping.txt", "midimapping.default.txt"})
    {
        SCOPED_TRACE(file);
        std::filesystem::remove_all(home.productFolder());
        // create_directories makes the file's own path a folder.
        std::filesystem::create_directories(home.file(file));
        BundleController fresh(*factory);
        ASSERT_EQ(fresh.initialize(), kResultOk);
        ParamID id = 0;
        // The built-in sustain answer still works with the folder in the way.
        EXPECT_EQ(fresh.midi->getMidiControllerAssignment(0, 0, 64, id), kResultOk);
        // The folder is neither removed nor replaced by a file.
        EXPECT_TRUE(std::filesystem::is_directory(home.file(file)));
    }
}

TEST_F(BundleControllerTest, TerminateAndInitializeCyclesOfferTheSameParameters)
{
    ASSERT_EQ(controller->initialize(), kResultOk);
    const std::vector<ParameterInfo> first = controller->parameterInfos();
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        SCOPED_TRACE(cycle);
        // Parameter 6 is moved away from its default before each terminate. The check after
        // initialize shows the value does not survive the cycle.
        controller->edit->setParamNormalized(6, 0.25);
        ASSERT_EQ(controller->edit->terminate(), kResultOk);
        // After terminate the controller lists no parameters.
        EXPECT_EQ(controller->edit->getParameterCount(), 0);
        ASSERT_EQ(controller->initialize(), kResultOk);
        const std::vector<ParameterInfo> again = controller->parameterInfos();
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(std::memcmp(&again[i], &first[i], sizeof(ParameterInfo)), 0) << i;
        EXPECT_EQ(controller->edit->getParamNormalized(6),
                  findInfo(first, 6)->defaultNormalizedValue)
            << "fresh parameters start at their defaults";
        // Units and note expressions must also return in full after each cycle.
        EXPECT_EQ(controller->units->getUnitCount(), 28);
        EXPECT_EQ(controller->notes->getNoteExpressionCount(0, 0), 4);
    }
}
