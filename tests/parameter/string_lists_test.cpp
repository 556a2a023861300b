#include "parameter/string_lists.h"

#include "parameter/shared_converters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

struct ListCase
{
    const char* name;
    std::span<const std::string> texts;
    std::size_t count;
    // A saved state holds list indices, so the entries at these indices keep their meaning.
    std::vector<std::pair<std::size_t, const char*>> known;
};

std::vector<ListCase> allLists()
{
    return {
        {"OffOn", OffOnList(), 2, {{0, "Off"}, {1, "On"}}},
        {"MonoStereo", MonoStereoList(), 2, {{0, "Mono"}, {1, "Stereo"}}},
        {"NoteValue", NoteValueList(), 21, {{0, "1/64T"}, {10, "1/8"}, {20, "4"}}},
        {"InstantNoteValue", InstantNoteValueList(), 22, {{0, "Instant"}, {11, "1/8"}}},
        {"FadeValue", FadeValueList(), 9, {{0, "Instant"}, {8, "4"}}},
        {"FilterType", FilterTypeList(), 15, {{0, "---"}, {1, "LP12"}, {14, "AnlgBP"}}},
        {"StepSpeed", StepSpeedList(), 24, {{0, "1/128"}, {2, "1/32"}, {23, "1D"}}},
        {"ModSource", ModSourceList(), 14, {{0, "---"}, {1, "KeyTrack"}, {13, "Constant1"}}},
        {"ModTarget", ModTargetList(), 33, {{0, "---"}, {1, "Osc1.Pitch"}, {32, "Amp.VelAmt"}}},
        {"LfoSyncMode", LfoSyncModeList(), 3, {{0, "Hz"}, {2, "PPQ"}}},
        {"LfoWave", LfoWaveList(), 6, {{0, "Sine"}, {5, "S&H"}}},
        {"OscWave", OscWaveList(), 4, {{0, "Saw"}, {3, "Triangle"}}},
    };
}

// Each entry is one item of a host's menu: present, and told apart from the others.
TEST(StringLists, HoldTheirCountOfDistinctEntriesAndKeepKnownIndices)
{
    for (const ListCase& c : allLists())
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.texts.size(), c.count);
        const std::set<std::string> distinct(c.texts.begin(), c.texts.end());
        EXPECT_EQ(distinct.size(), c.texts.size());
        EXPECT_EQ(distinct.count(""), 0u);
        for (const auto& [index, text] : c.known)
            EXPECT_EQ(c.texts[index], text) << "index " << index;
    }
}

TEST(StringLists, InstantComesBeforeTheNoteValues)
{
    const auto& notes = NoteValueList();
    const auto& instant = InstantNoteValueList();
    EXPECT_EQ(instant.front(), "Instant");
    EXPECT_TRUE(std::equal(notes.begin(), notes.end(), instant.begin() + 1));
}

// Length in whole notes of a text such as "1/16", "1/8T" (two thirds) or "1D" (one and a half).
double noteLength(const std::string& text)
{
    const std::size_t slash = text.find('/');
    double length = slash == std::string::npos
                        ? std::atof(text.c_str())
                        : std::atof(text.c_str()) / std::atof(text.c_str() + slash + 1);
    if (text.back() == 'T') length *= 2.0 / 3.0;
    if (text.back() == 'D') length *= 1.5;
    return length;
}

void expectLonger(std::span<const std::string> texts)
{
    for (std::size_t i = 1; i < texts.size(); ++i)
        EXPECT_GT(noteLength(texts[i]), noteLength(texts[i - 1])) << texts[i];
}

// Sync menus and saved indices rely on the order: a larger index is a longer note.
TEST(StringLists, NoteValuesRunFromShortestToLongest)
{
    expectLonger(NoteValueList());
    expectLonger(std::span(FadeValueList()).subspan(1));
}

// The step speeds run through the straight values, then the triplets, then the dotted ones.
TEST(StringLists, StepSpeedsComeInThreeRunsOfEight)
{
    const std::span<const std::string> speeds = StepSpeedList();
    const char suffixes[] = {'\0', 'T', 'D'};
    for (std::size_t run = 0; run < 3; ++run)
    {
        SCOPED_TRACE(run);
        const auto texts = speeds.subspan(run * 8, 8);
        expectLonger(texts);
        for (const std::string& text : texts)
        {
            const char last = text.back();
            EXPECT_TRUE(run == 0 ? std::isdigit(static_cast<unsigned char>(last)) != 0
                                 : last == suffixes[run])
                << text;
        }
    }
}

// A list converter shows entry i of its list at plain value i, and the step's normalized value
// leads back to the same entry.
TEST(StringLists, ConvertersShowTheirListIndexForIndex)
{
    struct Case
    {
        const char* name;
        const IConverter& converter;
        std::span<const std::string> texts;
        bool reversed;
    };
    const Case cases[] = {
        {"off_on", offOnConverter(), OffOnList(), false},
        {"mono_stereo", monoStereoConverter(), MonoStereoList(), false},
        {"lfo_sync_mode", lfoSyncModeConverter(), LfoSyncModeList(), false},
        {"osc_wave", oscWaveConverter(), OscWaveList(), false},
        {"lfo_wave", lfoWaveConverter(), LfoWaveList(), false},
        {"fade_value", fadeValueConverter(), FadeValueList(), false},
        {"mod_source", modSourceConverter(), ModSourceList(), false},
        {"filter_type", filterTypeConverter(), FilterTypeList(), false},
        {"note_value", noteValueConverter(), NoteValueList(), false},
        {"reversed_note_value", reversedNoteValueConverter(), NoteValueList(), true},
        {"instant_note_value", instantNoteValueConverter(), InstantNoteValueList(), false},
        {"step_speed", stepSpeedConverter(), StepSpeedList(), false},
        {"mod_target", modTargetConverter(), ModTargetList(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::size_t count = c.texts.size();
        ASSERT_EQ(c.converter.stepCount(), int32_t(count) - 1);
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::string& text = c.texts[c.reversed ? count - 1 - i : i];
            const float normalized = c.converter.toNormalized(float(i));
            EXPECT_EQ(c.converter.toString(c.converter.toPlain(normalized)), text);
        }
    }
}

} // namespace
} // namespace Vantle::Test
