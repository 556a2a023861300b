/*
 * Tests the MIDI mapping built from a maker and product name, which reads a user JSON file under
 * the fixture's config home. On first construction it writes a reference file and an empty user
 * file. Assignments are probed on bus 0, channel 0 for controllers 0 to 129, and the expected maps
 * list exactly the controllers that should resolve.
 */
#include "vst/user_midi_mapping.h"

#include "tests/vst/config_home.h"
#include "tests/vst/factory_midi_map.h"

#include <gtest/gtest.h>

#include <map>

using PluginBase::MidiMapping;
using Vantle::Test::readFile;
using Vantle::Test::writeFile;
namespace fs = std::filesystem;

namespace
{

// Each test gets its own ConfigHome, plus the paths of the two files the mapping keeps there.
class UserMidiMappingTest : public ::testing::Test
{
protected:
    fs::path userFile() const { return home.file("midimapping.txt"); }
    fs::path defaultFile() const { return home.file("midimapping.default.txt"); }

    // Every controller 0..129 the mapping assigns.
    static std::map<int, std::int32_t> assignments(const MidiMapping& mapping)
    {
        std::map<int, std::int32_t> found;
        for (int controller = 0; controller < 130; ++controller)
        {
            // The id is preset to -1 so the else branch can check that a refused lookup leaves it
            // untouched.
            std::int32_t id = -1;
            if (mapping.getMidiControllerAssignment(0, 0, std::int16_t(controller), id))
                found[controller] = id;
            else
                EXPECT_EQ(id, -1) << controller;
        }
        return found;
    }

    Vantle::Test::ConfigHome home;
};

} // namespace

TEST_F(UserMidiMappingTest, FirstStartWritesTheReferenceMapAndAnEmptyUserMap)
{
    const MidiMapping mapping("Tolvek", "Vantle");
    EXPECT_EQ(readFile(defaultFile()), Vantle::Test::factoryMidiMapText());
    // The byte size is checked apart from factoryMidiMapText, so a change to that helper alone
    // still fails here.
    EXPECT_EQ(fs::file_size(defaultFile()), 827u);
    EXPECT_EQ(readFile(userFile()), "{}\n");
    EXPECT_TRUE(assignments(mapping).empty()) << "the reference map is not read";
}

TEST_F(UserMidiMappingTest, ReadsTheControllersSectionTruncatingTowardZero)
{
    writeFile(userFile(), R"({"controllers": {"74": 6.9, "75": -1}})");
    const MidiMapping mapping("Tolvek", "Vantle");
    EXPECT_EQ(assignments(mapping), (std::map<int, std::int32_t>{{74, 6}}));
}

TEST_F(UserMidiMappingTest, OnlyRealTagsForControllersZeroTo129Count)
{
    // Kept: 65537, 2147483647 (the largest int32), 3.99 cut to 3, and 129. Dropped: a string
    // value, negatives, 1e300, 2147483648, null, key 130, key -1, the non-canonical key "007", and
    // every entry outside "controllers".
    writeFile(userFile(), R"({"controllers": {"0": 65537, "1": "7", "2": -5, "3": 1e300,)"
                          R"( "4": 2147483647, "5": 2147483648, "6": null, "128": 3.99,)"
                          R"( "129": 9, "130": 5, "-1": 5, "007": 5}, "other": {"10": 1}})");
    const MidiMapping mapping("Tolvek", "Vantle");
    EXPECT_EQ(assignments(mapping),
              (std::map<int, std::int32_t>{{0, 65537}, {4, 2147483647}, {128, 3}, {129, 9}}));
}

TEST_F(UserMidiMappingTest, ControllerNumbersOutsideTheTableAreRefused)
{
    writeFile(userFile(), R"({"controllers": {"129": 9}})");
    const MidiMapping mapping("Tolvek", "Vantle");
    for (const std::int16_t controller :
         {std::int16_t(130), std::int16_t(-1), std::int16_t(32767), std::int16_t(-32768)})
    {
        SCOPED_TRACE(controller);
        // The preset 42 shows that a refused lookup writes nothing. The numbers tried are just
        // past each end of the table and the int16 extremes.
        std::int32_t id = 42;
        EXPECT_FALSE(mapping.getMidiControllerAssignment(0, 0, controller, id));
        EXPECT_EQ(id, 42);
    }
}

TEST_F(UserMidiMappingTest, ExistingFilesAreNeverRewritten)
{
    // The default file holds text that is not a map, yet it is left as it is.
    writeFile(defaultFile(), "my own notes");
    writeFile(userFile(), R"({"controllers": {"74": 6}})");
    const MidiMapping mapping("Tolvek", "Vantle");
    EXPECT_EQ(readFile(defaultFile()), "my own notes");
    EXPECT_EQ(readFile(userFile()), R"({"controllers": {"74": 6}})");
    EXPECT_EQ(assignments(mapping), (std::map<int, std::int32_t>{{74, 6}}));
}

TEST_F(UserMidiMappingTest, BrokenUserFileAssignsNothingAndStaysAsWritten)
{
    // The cases are an unclosed object, an array at the top, and controllers given as an array.
    const std::string cases[] = {
        R"({"controllers": {"74": 6})",
        R"([{"controllers": {"74": 6}}])",
        R"({"controllers": [6, 7]})",
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        writeFile(userFile(), text);
        const MidiMapping mapping("Tolvek", "Vantle");
        EXPECT_TRUE(assignments(mapping).empty());
        EXPECT_EQ(readFile(userFile()), text);
    }
}

TEST_F(UserMidiMappingTest, UnusableFolderLeavesEverythingUnassigned)
{
    // A plain file sits where the maker folder's path would be, so nothing can be created beneath
    // it.
    writeFile(home.config / "Tolvek", "a file where the maker folder belongs");
    EXPECT_FALSE(MidiMapping::writeDefaultFile("Tolvek", "Vantle"));
    const MidiMapping mapping("Tolvek", "Vantle");
    EXPECT_TRUE(assignments(mapping).empty());
}

TEST_F(UserMidiMappingTest, WriteDefaultFileAnswersWhetherTheFileExists)
{
    EXPECT_TRUE(MidiMapping::writeDefaultFile("Tolvek", "Vantle"));
    EXPECT_EQ(fs::file_size(defaultFile()), 827u);
    // True again on the second call, so the result reports that the file exists, not that it was
    // written.
    EXPECT_TRUE(MidiMapping::writeDefaultFile("Tolvek", "Vantle")) << "already there";
    EXPECT_EQ(fs::path(MidiMapping::defaultFilePath("Tolvek", "Vantle")), defaultFile());
}
