// The host-side helpers only the tests use carry logic later tests rely on: state stream
// framing, buffer wiring and the record of a controller's calls.

#include "tests/support/vst/process_data_builder.h"
#include "tests/support/vst/recording_component_handler.h"
#include "tests/support/vst/state_stream_bytes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Vantle::Test;

TEST(StateStreamBytes, FramingIsLittleEndianWithNul)
{
    // Length words are four bytes, lowest first, so 0x01020304 comes out as 4, 3, 2, 1 and -1 as
    // four 0xFF bytes.
    EXPECT_EQ(lengthWordBytes(0x01020304), (std::vector<char>{4, 3, 2, 1}));
    EXPECT_EQ(lengthWordBytes(-1), (std::vector<char>(4, '\xFF')));
    // The length in the frame counts the terminating NUL, so "ab" is framed with length 3 and
    // three payload bytes.
    EXPECT_EQ(stateStreamBytes("ab"), (std::vector<char>{3, 0, 0, 0, 'a', 'b', '\0'}));
}

TEST(ProcessDataBuilder, WiresBuffersAndMovesTheTransport)
{
    // 256 samples, two output channels and one input bus; no process context is attached until
    // withContext is called.
    ProcessDataBuilder block(256, 2, 1);
    ProcessData& data = block.data();
    EXPECT_EQ(data.numSamples, 256);
    EXPECT_EQ(data.symbolicSampleSize, kSample32);
    ASSERT_EQ(data.numOutputs, 1);
    ASSERT_EQ(data.outputs->numChannels, 2);
    EXPECT_EQ(data.outputs->channelBuffers32[1], block.output(1).data());
    ASSERT_EQ(data.numInputs, 1);
    EXPECT_EQ(data.inputs->channelBuffers32[0], block.input(0).data());
    EXPECT_EQ(data.processContext, nullptr);

    block.fillOutputs(0.25f);
    EXPECT_EQ(block.output(0)[255], 0.25f);
    block.setNumSamples(1000);
    EXPECT_EQ(data.numSamples, 256) << "never more than the buffers hold";
    // A negative count is not clamped: -4 is stored as given.
    block.setNumSamples(-4);
    EXPECT_EQ(data.numSamples, -4);

    // setNumSamples returns the builder, so withContext chains onto it; here the rate is 48 kHz,
    // the tempo 120 bpm and the musical position starts at 8 quarter notes.
    block.setNumSamples(240).withContext(48000.0, 120.0, 8.0);
    ASSERT_EQ(data.processContext, &block.context());
    // Moves the musical and the sample position forward by one block of the current sample count,
    // 240 here.
    block.advanceTransport();
    // 240 samples at 120 bpm and 48 kHz are 240 * 2 / 48000 quarter notes.
    EXPECT_DOUBLE_EQ(block.context().projectTimeMusic, 8.0 + 240.0 * 2.0 / 48000.0);
    EXPECT_EQ(block.context().projectTimeSamples, 240);

    // With zero output channels the builder creates no output bus at all, not an empty one.
    ProcessDataBuilder silent(32, 0);
    EXPECT_EQ(silent.data().numOutputs, 0);
    EXPECT_EQ(silent.data().outputs, nullptr);
}

TEST(RecordingComponentHandler, RecordsCallsInOrder)
{
    RecordingComponentHandler handler;
    handler.beginEdit(3);
    handler.performEdit(3, 0.75);
    handler.endEdit(3);
    // The record keeps every call in call order; edits store the id and value, restartComponent
    // stores its flags.
    handler.restartComponent(kParamValuesChanged);
    using Call = RecordingComponentHandler::Call;
    const auto& calls = handler.records();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].call, Call::BeginEdit);
    EXPECT_EQ(calls[1].call, Call::PerformEdit);
    EXPECT_EQ(calls[1].id, 3u);
    EXPECT_EQ(calls[1].value, 0.75);
    EXPECT_EQ(calls[2].call, Call::EndEdit);
    EXPECT_EQ(calls[3].call, Call::RestartComponent);
    EXPECT_EQ(calls[3].flags, kParamValuesChanged);
}
