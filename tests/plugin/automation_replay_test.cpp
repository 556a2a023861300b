// Host automation runs kept as text (tests/plugin/automation/) replayed into the loaded module
// as the host played them, each followed by two clean segments: every sample stays finite and
// within +24 dBFS, the bound random automation of every parameter keeps to
// (automation_storm_test.cpp). The text itself: a line the format does not allow is named,
// never guessed at.

#include "tests/plugin/bundle_automation.h"

#include "tests/support/vst/automation_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef VANTLE_AUTOMATION_CASES
#error "VANTLE_AUTOMATION_CASES must name the folder of automation runs"
#endif

using namespace Steinberg;
using Vantle::Test::AutomationRun;
using Vantle::Test::AutomationSegment;
using Vantle::Test::parseAutomationRun;

namespace
{

constexpr double kLimitDb = 24.0;

// clang-format off
const char* const kReplayFiles[] = {
    "amp_env_1.txt",
    "amp_env_2.txt",
    "amp_env_3.txt",
    "amp_env_4.txt",
    "amp_env_5.txt",
    "host_automation_run.txt",
    "filter_cutoff_jump.txt",
};
// clang-format on

// Reconfigured at rates other than the run's last, new notes, nothing set: whatever the run
// left behind must not reach them.
std::vector<AutomationSegment> cleanSegmentsAfter(const AutomationSegment& last)
{
    std::vector<AutomationSegment> clean;
    const int16 notes[] = {60, 83};
    const int32 blocks[] = {1024, 512};
    for (const double rate : {48000.0, 44100.0, 88200.0})
        if (rate != last.sampleRate && clean.size() < 2)
            clean.push_back({rate, blocks[clean.size()], 32, 1, notes[clean.size()], {}});
    return clean;
}

std::string describe(const AutomationSegment& segment, std::size_t index, bool clean)
{
    return (clean ? "clean segment " : "segment ") + std::to_string(index + 1) + " (" +
           std::to_string(int(segment.sampleRate)) + " Hz, block " + std::to_string(segment.block) +
           ", note " + std::to_string(segment.note) + ")";
}

class AutomationReplayTest : public Vantle::Test::BundleTest,
                             public ::testing::WithParamInterface<const char*>
{
};

} // namespace

TEST_P(AutomationReplayTest, OutputStaysFiniteThroughTheRunAndTwoCleanSegments)
{
    const std::string file = GetParam();
    const auto text = Vantle::Test::readFile(std::string(VANTLE_AUTOMATION_CASES) + "/" + file);
    const auto parsed = parseAutomationRun(text);
    ASSERT_EQ(parsed.error, "") << file;
    ASSERT_FALSE(parsed.run.segments.empty()) << file;

    Vantle::Test::BundleAutomation host(*factory);
    const auto& segments = parsed.run.segments;
    const auto clean = cleanSegmentsAfter(segments.back());
    for (std::size_t i = 0; i < segments.size() + clean.size(); ++i)
    {
        const bool isClean = i >= segments.size();
        const AutomationSegment& segment = isClean ? clean[i - segments.size()] : segments[i];
        SCOPED_TRACE(describe(segment, isClean ? i - segments.size() : i, isClean));
        const auto outcome = host.play(segment);
        EXPECT_EQ(outcome.hostError, "");
        EXPECT_TRUE(outcome.finite()) << "first non-finite sample " << outcome.firstNonFinite;
        EXPECT_LE(outcome.peakDb(), kLimitDb)
            << "finite samples' peak at sample " << outcome.peakAt;
    }
}

INSTANTIATE_TEST_SUITE_P(SharedRuns, AutomationReplayTest, ::testing::ValuesIn(kReplayFiles),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         {
                             std::string name = info.param;
                             name.resize(name.find('.'));
                             return name;
                         });

// Lines the format has no room for stop the reading at that line, with what is wrong.
TEST(AutomationRunText, ABadLineIsNamedWithWhatIsWrong)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"segmnt 44100 64 32 1 39\n", "line 1: neither a segment nor a set"},
        {"set 0 4 0.5\n", "line 1: a set before the first segment"},
        {"segment 44100 64 32 1 39\n\nset 0 4 0.5\n", "line 2: an empty line"},
        {"segment 44100 64 32 1\n", "line 1: a segment has five fields"},
        {"segment 44100 64 32 1 39 0\n", "line 1: a segment has five fields"},
        {"segment 0 64 32 1 39\n", "line 1: RATE"},
        {"segment inf 64 32 1 39\n", "line 1: RATE"},
        {"segment 44100 64.5 32 1 39\n", "line 1: BLOCK"},
        {"segment 44100 64 -32 1 39\n", "line 1: SUBBLOCK"},
        {"segment 44100 64 32 0 39\n", "line 1: CHANNEL"},
        {"segment 44100 64 32 17 39\n", "line 1: CHANNEL"},
        {"segment 44100 64 32 1 128\n", "line 1: NOTE"},
        {"segment 44100 72 32 1 39\n", "line 1: the first or the last call is too short"},
        {"segment 44100 8 32 1 39\n", "line 1: the first or the last call is too short"},
        {"segment 44100 64 32 1 39\nset 0 4\n", "line 2: a set has three fields"},
        {"segment 44100 64 32 1 39\nset 64 4 0.5\n", "line 2: AT is not a sample inside"},
        {"segment 44100 64 32 1 39\nset 16 4 0.5\n", "line 2: AT is not where a call starts"},
        {"segment 44100 64 32 1 39\nset 32 4 0.5\nset 0 4 0.5\n", "line 3: AT goes back"},
        {"segment 44100 64 32 1 39\nset 0 -4 0.5\n", "line 2: ID"},
        {"segment 44100 64 32 1 39\nset 0 4x 0.5\n", "line 2: ID"},
        {"segment 44100 64 32 1 39\nset 0 4 1.5\n", "line 2: VALUE"},
        {"segment 44100 64 32 1 39\nset 0 4 nan\n", "line 2: VALUE"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto parsed = parseAutomationRun(c.text);
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
    }
}

// What a good file holds, read field by field, with spaces and line ends as editors leave
// them; and a run written out reads back the same to the last bit of its values.
TEST(AutomationRunText, ReadsSegmentsAndSetsAndWritesThemBack)
{
    const auto parsed = parseAutomationRun("segment 88200 96 32 16 0\r\n"
                                           "set 0 393220 0.0589849837\n"
                                           "set  64 4\t1\n"
                                           "segment 44100.5 32 64 1 127");
    ASSERT_EQ(parsed.error, "");
    const auto& run = parsed.run;
    ASSERT_EQ(run.segments.size(), 2u);
    const AutomationSegment& first = run.segments[0];
    EXPECT_EQ(first.sampleRate, 88200.0);
    EXPECT_EQ(first.block, 96);
    EXPECT_EQ(first.subBlock, 32);
    EXPECT_EQ(first.channel, 16);
    EXPECT_EQ(first.note, 0);
    ASSERT_EQ(first.sets.size(), 2u);
    EXPECT_EQ(first.sets[0].at, 0);
    EXPECT_EQ(first.sets[0].id, 393220u);
    EXPECT_EQ(first.sets[0].value, 0.0589849837);
    EXPECT_EQ(first.sets[1].at, 64);
    EXPECT_EQ(first.sets[1].id, 4u);
    EXPECT_EQ(first.sets[1].value, 1.0);
    EXPECT_EQ(run.segments[1].sampleRate, 44100.5);
    EXPECT_EQ(run.segments[1].note, 127);
    EXPECT_TRUE(run.segments[1].sets.empty());

    AutomationRun written = run;
    written.segments[0].sets[0].value = 0.1 + 0.2;
    const auto reread = parseAutomationRun(Vantle::Test::formatAutomationRun(written));
    ASSERT_EQ(reread.error, "");
    EXPECT_EQ(reread.run.segments[0].sets[0].value, 0.1 + 0.2);
    EXPECT_EQ(Vantle::Test::formatAutomationRun(reread.run),
              Vantle::Test::formatAutomationRun(written));
}
