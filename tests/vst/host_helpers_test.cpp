// The host-side test objects carry logic later tests rely on: point order,
// queue reuse, fault injection, stream limits and buffer wiring.

#include "tests/support/vst/host_application.h"
#include "tests/support/vst/host_attribute_list.h"
#include "tests/support/vst/host_event_list.h"
#include "tests/support/vst/host_message.h"
#include "tests/support/vst/host_parameter_changes.h"
#include "tests/support/vst/host_stream.h"
#include "tests/support/vst/process_data_builder.h"
#include "tests/support/vst/recording_component_handler.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Vantle::Test;

TEST(HostParameterChanges, PointsStayInOffsetOrderAndSameOffsetReplaces)
{
    HostParamValueQueue queue(42);
    int32 index = -1;
    queue.addPoint(100, 0.1, index);
    EXPECT_EQ(index, 0);
    queue.addPoint(10, 0.2, index);
    EXPECT_EQ(index, 0);
    queue.addPoint(50, 0.3, index);
    EXPECT_EQ(index, 1);
    queue.addPoint(100, 0.4, index);
    EXPECT_EQ(index, 2);

    ASSERT_EQ(queue.getPointCount(), 3);
    const std::pair<int32, double> expected[] = {{10, 0.2}, {50, 0.3}, {100, 0.4}};
    for (int32 i = 0; i < 3; ++i)
    {
        int32 offset = -1;
        ParamValue value = -1.0;
        ASSERT_EQ(queue.getPoint(i, offset, value), kResultOk);
        EXPECT_EQ(offset, expected[i].first);
        EXPECT_EQ(value, expected[i].second);
    }
    int32 offset = -1;
    ParamValue value = -1.0;
    EXPECT_EQ(queue.getPoint(3, offset, value), kResultFalse);
    EXPECT_EQ(queue.getPoint(-1, offset, value), kResultFalse);
    queue.failPointAt(1);
    EXPECT_EQ(queue.getPoint(1, offset, value), kResultFalse);
    EXPECT_EQ(queue.getParameterId(), 42u);
}

TEST(HostParameterChanges, OneQueuePerParameterInFirstUseOrder)
{
    HostParameterChanges changes;
    changes.addPoint(7, 0, 0.5);
    changes.addPoint(9, 3, 0.25);
    changes.addPoint(7, 5, 1.0);
    ASSERT_EQ(changes.getParameterCount(), 2);
    EXPECT_EQ(changes.getParameterData(0)->getParameterId(), 7u);
    EXPECT_EQ(changes.getParameterData(0)->getPointCount(), 2);
    EXPECT_EQ(changes.getParameterData(1)->getParameterId(), 9u);
    EXPECT_EQ(changes.getParameterData(2), nullptr);
    EXPECT_EQ(changes.getParameterData(-1), nullptr);

    int32 index = -1;
    const ParamID id = 9;
    EXPECT_EQ(changes.addParameterData(id, index), changes.getParameterData(1));
    EXPECT_EQ(index, 1);
}

TEST(HostEventList, HandsOutEventsAndInjectedFailures)
{
    HostEventList events;
    events.add(noteOnEvent(5, 60, 0.5f, 2, 11));
    events.add(noteOffEvent(9, 60));
    events.add(polyPressureEvent(7, 61, 0.3f));
    events.failEventAt(1);
    ASSERT_EQ(events.getEventCount(), 3);

    Event e{};
    ASSERT_EQ(events.getEvent(0, e), kResultOk);
    EXPECT_EQ(e.type, Event::kNoteOnEvent);
    EXPECT_EQ(e.sampleOffset, 5);
    EXPECT_EQ(e.noteOn.pitch, 60);
    EXPECT_EQ(e.noteOn.velocity, 0.5f);
    EXPECT_EQ(e.noteOn.channel, 2);
    EXPECT_EQ(e.noteOn.noteId, 11);
    EXPECT_EQ(events.getEvent(1, e), kResultFalse);
    ASSERT_EQ(events.getEvent(2, e), kResultOk);
    EXPECT_EQ(e.type, Event::kPolyPressureEvent);
    EXPECT_EQ(e.polyPressure.pressure, 0.3f);
    EXPECT_EQ(events.getEvent(3, e), kInvalidArgument);
    EXPECT_EQ(events.getEvent(-1, e), kInvalidArgument);
}

TEST(HostStream, ReadsInChunksAndCutsWritesAtTheLimit)
{
    HostStream stream(std::vector<char>{'a', 'b', 'c', 'd', 'e'});
    stream.setReadChunk(2);
    char buffer[8] = {};
    int32 got = -1;
    EXPECT_EQ(stream.read(buffer, 8, &got), kResultOk);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(stream.read(buffer + 2, 8, &got), kResultOk);
    EXPECT_EQ(stream.read(buffer + 4, 8, &got), kResultOk);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(stream.read(buffer + 5, 8, &got), kResultOk);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(std::string(buffer), "abcde");
    EXPECT_EQ(stream.read(buffer, -1, &got), kInvalidArgument);

    HostStream out;
    out.setWriteLimit(3);
    char data[] = {'x', 'y', 'z', 'w'};
    int32 written = -1;
    EXPECT_EQ(out.write(data, 2, &written), kResultOk);
    EXPECT_EQ(out.write(data, 2, &written), kResultFalse);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(out.bytes(), (std::vector<char>{'x', 'y', 'x'}));

    int64 position = -1;
    EXPECT_EQ(out.seek(-1, IBStream::kIBSeekEnd, &position), kResultOk);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(out.seek(-5, IBStream::kIBSeekCur, &position), kResultFalse);
}

TEST(HostStream, StateFramingIsLittleEndianWithNul)
{
    EXPECT_EQ(lengthWordBytes(0x01020304), (std::vector<char>{4, 3, 2, 1}));
    EXPECT_EQ(lengthWordBytes(-1), (std::vector<char>(4, '\xFF')));
    EXPECT_EQ(stateStreamBytes("ab"), (std::vector<char>{3, 0, 0, 0, 'a', 'b', '\0'}));
}

TEST(HostAttributeList, KeepsKindsApartAndCutsStrings)
{
    HostAttributeList list;
    list.setInt("n", 5);
    list.setFloat("x", 0.5);
    list.setString("s", reinterpret_cast<const TChar*>(u"hello"));
    const char blob[] = {1, 2, 3};
    list.setBinary("b", blob, 3);

    int64 n = 0;
    double x = 0.0;
    EXPECT_EQ(list.getInt("n", n), kResultOk);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(list.getFloat("n", x), kResultFalse) << "an int is not a float";
    EXPECT_EQ(list.getFloat("x", x), kResultOk);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(list.getInt("missing", n), kResultFalse);

    TChar small[3] = {};
    EXPECT_EQ(list.getString("s", small, sizeof(small)), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(small)), u"he");

    const void* data = nullptr;
    uint32 size = 0;
    ASSERT_EQ(list.getBinary("b", data, size), kResultOk);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(static_cast<const char*>(data)[2], 3);
}

TEST(HostApplication, CreatesMessagesWithOwnAttributes)
{
    HostApplication host;
    String128 name = {};
    ASSERT_EQ(host.getName(name), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(name)), HostApplication::kName);

    IMessage* message = allocateMessage(&host);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getMessageID(), nullptr);
    message->setMessageID("Hello");
    EXPECT_STREQ(message->getMessageID(), "Hello");
    ASSERT_NE(message->getAttributes(), nullptr);
    EXPECT_EQ(message->getAttributes()->setFloat("v", 1.0), kResultOk);
    EXPECT_EQ(message->release(), 0u);

    TUID cid;
    TUID iid;
    IAttributeList::iid.toTUID(cid);
    IAttributeList::iid.toTUID(iid);
    void* obj = nullptr;
    ASSERT_EQ(host.createInstance(cid, iid, &obj), kResultOk);
    EXPECT_EQ(static_cast<IAttributeList*>(obj)->release(), 0u);

    IBStream::iid.toTUID(cid);
    obj = &host;
    EXPECT_EQ(host.createInstance(cid, iid, &obj), kResultFalse);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(host.createdObjects(), 2);
    EXPECT_EQ(host.refCount(), 1u);
}

TEST(ProcessDataBuilder, WiresBuffersAndMovesTheTransport)
{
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
    block.setNumSamples(-4);
    EXPECT_EQ(data.numSamples, -4);

    block.setNumSamples(240).withContext(48000.0, 120.0, 8.0);
    ASSERT_EQ(data.processContext, &block.context());
    block.advanceTransport();
    // 240 samples at 120 bpm and 48 kHz are 240 * 2 / 48000 quarter notes.
    EXPECT_DOUBLE_EQ(block.context().projectTimeMusic, 8.0 + 240.0 * 2.0 / 48000.0);
    EXPECT_EQ(block.context().projectTimeSamples, 240);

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
