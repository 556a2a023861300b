// The processor's saved state as a host stores and restores it: every value
// comes back bit for bit, and no stream a host can hand over changes a
// parameter unless it holds a whole document.

#include "tests/plugin/controller_host.h"
#include "tests/plugin/processor_host.h"

#include "tests/support/allocation_counter.h"
#include "tests/support/vst/state_stream_bytes.h"
#include "tools/vsthost/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::lengthWordBytes;
using Vantle::Test::ProcessorHost;
using Vantle::Test::stateStreamBytes;
using Vantle::Test::tag;

namespace
{

using Values = std::vector<std::pair<ParamID, double>>;

// Every parameter the host can see, moved off its default by a different
// amount, as a host would send them after a user edited the whole patch.
Values editedPatch()
{
    Vantle::Test::ControllerHost controller;
    EXPECT_EQ(controller.initialize(), kResultOk);
    Values values;
    int k = 0;
    for (const auto& info : controller.parameterInfos())
    {
        double value = info.defaultNormalizedValue + 0.137 + 0.071 * (k++ % 7);
        if (value > 1.0) value -= 1.0;
        values.emplace_back(info.id, value);
    }
    return values;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

std::vector<char> bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<char> concat(std::vector<char> head, const std::vector<char>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class ProcessorStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.start(48000.0);
        patch = editedPatch();
        host.setParameters(patch);
        saved = host.state();
        // The document text without its length word.
        document = saved.substr(4, saved.size() - 5);
    }

    ProcessorHost host;
    Values patch;
    std::string saved;
    std::string document;
};

} // namespace

TEST_F(ProcessorStateTest, AReloadedStateGivesBackEveryValueBitForBit)
{
    ProcessorHost fresh;
    ASSERT_EQ(fresh.initialize(), kResultOk);
    const auto defaults = lines(fresh.state());
    const auto edited = lines(saved);
    ASSERT_EQ(defaults.size(), edited.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < edited.size(); ++i)
        changed += edited[i] != defaults[i];
    // Short lists may land back on their default entry; the rest move.
    EXPECT_GT(changed, patch.size() / 2) << "the edits reached the engine";

    // Saved, loaded elsewhere, saved again, three times over: the text holds
    // each float to 17 digits, so equal text is equal bits.
    std::string previous = saved;
    for (int trip = 0; trip < 3; ++trip)
    {
        SCOPED_TRACE(trip);
        ProcessorHost other;
        ASSERT_EQ(other.initialize(), kResultOk);
        ASSERT_EQ(other.loadState(previous), kResultOk);
        const std::string reloaded = other.state();
        EXPECT_EQ(lines(reloaded), edited);
        previous = reloaded;
    }
}

TEST_F(ProcessorStateTest, InRangeValuesNoKnobPositionGivesLoadBackBitForBit)
{
    // Saved by another build or edited by hand: values between the knob's
    // float steps, where the trip through a steep exponential curve (the
    // filter cutoff, tag 6) or the decibel curve (the amplifier volume, tag
    // 8) lands more than an ulp away.
    struct Case
    {
        const char* name;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"cutoff_near_the_top", "<attribute id=\"6\" value=\"", "16564.5"},
        {"cutoff_low", "<attribute id=\"6\" value=\"", "20.25"},
        {"volume_db", "<attribute id=\"8\" value=\"", "-7.3000001907348633"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string text = document;
        const std::size_t at = text.find(c.key);
        ASSERT_NE(at, std::string::npos);
        const std::size_t start = at + std::string(c.key).size();
        text.replace(start, text.find('"', start) - start, c.value);
        const std::vector<char> stream = Vantle::Test::stateStreamBytes(text);

        ProcessorHost other;
        ASSERT_EQ(other.initialize(), kResultOk);
        ASSERT_EQ(other.loadState(std::string(stream.begin(), stream.end())), kResultOk);
        const std::string reloaded = other.state();
        EXPECT_NE(reloaded.find(std::string(c.key) + c.value + "\""), std::string::npos);
        EXPECT_EQ(reloaded, std::string(stream.begin(), stream.end()));
    }
}

TEST_F(ProcessorStateTest, ParameterChangesForModulesTheEngineLacksAreIgnored)
{
    constexpr ParamID kIgnored[] = {
        tag(0, 0),      tag(1, 0), // the root itself
        tag(0, 12),     tag(0, 17),     tag(0, 18),
        tag(0, 38),     tag(0, 43), // ids the graph leaves out
        tag(0, 99),     tag(3, 0xFFFF), tag(15, 1),
        tag(0xFFFF, 6), // indices beyond Osc1's and the filter's parameters
        0xFFFFFFFFu,
    };
    for (const ParamID id : kIgnored)
    {
        SCOPED_TRACE(id);
        host.setParameters({{id, 0.91}});
        EXPECT_EQ(host.state(), saved);
    }
    host.setParameters({{tag(1, 1), 0.91}});
    EXPECT_NE(host.state(), saved) << "a tag the engine holds still lands";
}

TEST_F(ProcessorStateTest, StreamsWithoutAWholeDocumentChangeNothing)
{
    const std::vector<char> text = bytes(document);
    const auto size = static_cast<int32_t>(document.size() + 1);
    std::vector<char> withNul = text;
    withNul.push_back('\0');

    std::mt19937 random(20231);
    auto noise = [&random](std::size_t n)
    {
        std::vector<char> out(n);
        for (auto& b : out)
            b = static_cast<char>(random() & 0xFF);
        return out;
    };
    const std::vector<char> randomBytes = noise(4096);
    const std::vector<char> framedNoise = concat(lengthWordBytes(4096), noise(4096));

    struct Case
    {
        const char* name;
        std::vector<char> stream;
    };
    const Case cases[] = {
        {"empty", {}},
        {"half_a_length_word", {0x10, 0x00}},
        {"zero_length_word", lengthWordBytes(0)},
        {"zero_length_word_before_a_document", concat(lengthWordBytes(0), withNul)},
        {"negative_length_word", concat(lengthWordBytes(-1), withNul)},
        {"most_negative_length_word",
         concat(lengthWordBytes(std::numeric_limits<int32_t>::min()), withNul)},
        {"length_word_far_beyond_the_stream",
         concat(lengthWordBytes(std::numeric_limits<int32_t>::max()), withNul)},
        {"length_word_one_beyond_the_stream", concat(lengthWordBytes(size + 1), withNul)},
        {"document_cut_off_by_the_stream",
         concat(lengthWordBytes(size), std::vector<char>(text.begin(), text.begin() + size / 2))},
        {"document_cut_short", stateStreamBytes(document.substr(0, document.size() / 2))},
        {"document_without_its_end_tag",
         stateStreamBytes(document.substr(0, document.rfind("</attributes>")))},
        {"nul_before_the_text", stateStreamBytes(std::string(1, '\0') + document)},
        {"only_the_declaration", stateStreamBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")},
        {"plain_text", stateStreamBytes("not a state at all, just words")},
        {"json", stateStreamBytes("{\"attributes\": [1, 2, 3]}")},
        {"random_bytes", randomBytes},
        {"framed_random_bytes", framedNoise},
    };

    ProcessorHost other;
    ASSERT_EQ(other.initialize(), kResultOk);
    // A different patch, so a load that reset everything would show.
    ASSERT_EQ(other.loadState(saved), kResultOk);
    ASSERT_EQ(other.state(), saved);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vantle::VstHost::MemoryStream stream(c.stream);
        tresult result = kResultOk;
        std::size_t largest = 0;
        {
            Vantle::Test::AllocationCounter counter;
            result = other.component->setState(&stream);
            largest = counter.largest();
        }
        EXPECT_EQ(result, kResultFalse);
        EXPECT_LE(stream.position(), c.stream.size());
        // No allocation sized by what the length word claims.
        EXPECT_LT(largest, std::size_t{1} << 20);
        EXPECT_EQ(other.state(), saved);
    }
}

TEST_F(ProcessorStateTest, AStreamDeliveringAFewBytesPerReadStillLoads)
{
    ProcessorHost other;
    ASSERT_EQ(other.initialize(), kResultOk);
    Vantle::VstHost::MemoryStream stream(bytes(saved));
    stream.setReadChunk(3);
    ASSERT_EQ(other.component->setState(&stream), kResultOk);
    EXPECT_EQ(other.state(), saved);
}

TEST_F(ProcessorStateTest, AStreamThatTakesOnlyPartOfTheDocumentFailsTheSave)
{
    for (const std::size_t limit :
         {std::size_t{0}, std::size_t{2}, std::size_t{4}, saved.size() - 1})
    {
        SCOPED_TRACE(limit);
        Vantle::VstHost::MemoryStream stream;
        stream.setWriteLimit(limit);
        EXPECT_EQ(host.component->getState(&stream), kResultFalse);
    }
    Vantle::VstHost::MemoryStream stream;
    stream.setWriteLimit(saved.size());
    EXPECT_EQ(host.component->getState(&stream), kResultOk);
}

// A save that runs out of memory must not hand the host a document missing
// values: it fails, and the next save is whole again. Failures are spread over
// the whole save (reset, every value stored, printing, the stream).
TEST_F(ProcessorStateTest, ASaveThatRunsOutOfMemoryFailsAndTheNextOneIsWhole)
{
    std::size_t allocations = 0;
    {
        Vantle::VstHost::MemoryStream stream;
        const Vantle::Test::AllocationCounter counter;
        ASSERT_EQ(host.component->getState(&stream), kResultOk);
        allocations = counter.count();
    }
    ASSERT_GT(allocations, 100u);
    for (std::size_t failAt = 0; failAt < allocations; failAt += failAt < 16 ? 1 : 53)
    {
        SCOPED_TRACE(failAt);
        Vantle::VstHost::MemoryStream stream;
        tresult result = kResultOk;
        {
            const Vantle::Test::AllocationFailure failure(failAt);
            result = host.component->getState(&stream);
            ASSERT_TRUE(failure.failed());
        }
        EXPECT_NE(result, kResultOk);
        EXPECT_EQ(host.state(), saved);
    }
}
