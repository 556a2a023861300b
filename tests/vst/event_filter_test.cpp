// Which host events reach the engine, in what order and with which values.

#include "vst/event_filter.h"

#include "tests/vst/bus_component_double.h"
#include "tools/vsthost/host_event_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Vantle::Test;
using namespace Vantle::VstHost;
using VstImpl::EventFilter;

namespace
{

// Every test starts with the instrument layout already taken in by snapshot, so the filter knows
// one 16-channel event input, bus 0; host supplies the events that build reads.
class EventFilterTest : public ::testing::Test
{
protected:
    EventFilterTest()
    {
        addInstrumentBuses(component);
        filter.snapshot(&component);
    }

    // The events of a [offset, offset + count) window as the engine gets them.
    std::vector<Event> window(int32 offset, int32 count)
    {
        // build reads the host list, keeps what falls inside the window and returns the list the
        // engine sees; each event is copied out so the result can be compared after later builds.
        auto& list = filter.build(&host, offset, count);
        std::vector<Event> out;
        for (int32 i = 0; i < list.getEventCount(); ++i)
        {
            Event e{};
            list.getEvent(i, e);
            out.push_back(e);
        }
        return out;
    }

    BusComponentDouble component;
    EventFilter filter;
    HostEventList host;
};

// A sysex data event with no bytes, used to show that types other than notes pass untouched on bus
// 0 and are dropped on other buses.
Event dataEvent(int32 sampleOffset)
{
    Event e{};
    e.sampleOffset = sampleOffset;
    e.type = Event::kDataEvent;
    e.data.type = DataEvent::kMidiSysEx;
    return e;
}

Event noteExpressionEvent(int32 sampleOffset, int32 noteId)
{
    Event e{};
    e.sampleOffset = sampleOffset;
    e.type = Event::kNoteExpressionValueEvent;
    e.noteExpressionValue.typeId = kTuningTypeID;
    e.noteExpressionValue.noteId = noteId;
    e.noteExpressionValue.value = 0.75;
    return e;
}

} // namespace

TEST_F(EventFilterTest, SnapshotTakesEveryAnsweringEventInputBus)
{
    // The instrument layout has one event input; snapshot(nullptr) neither adds to nor clears what
    // was taken.
    EXPECT_EQ(filter.busCount(), 1u);
    filter.snapshot(nullptr);
    EXPECT_EQ(filter.busCount(), 1u);

    BusComponentDouble three;
    three.addEventInput(16).addEventInput(4).addEventInput(1);
    // Bus 1 refuses its info, so snapshot keeps the 16- and 1-channel buses: two of three.
    three.failBusInfo(kEvent, kInput, 1);
    EventFilter other;
    other.snapshot(&three);
    EXPECT_EQ(other.busCount(), 2u);
    // A later snapshot adds behind the first entries.
    other.snapshot(&component);
    // Two from the first snapshot plus the instrument's one gives three.
    EXPECT_EQ(other.busCount(), 3u);
}

TEST_F(EventFilterTest, NoteOnsAndNoteOffsAreMatchedPerKey)
{
    struct Step
    {
        Event event;
        bool accepted;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // Each note-on adds one to its key, and each matched note-off takes one away, so the third off
    // in two_ons_three_offs finds nothing. Pitch 128 and channel 16 on a 16-channel bus are
    // refused and never recorded, and a velocity-zero note-on still counts as a note-on.
    const Case cases[] = {
        {"note_off_without_note_on", {{noteOffEvent(0, 60), false}}},
        {"two_ons_three_offs",
         {{noteOnEvent(0, 60), true},
          {noteOnEvent(0, 60), true},
          {noteOffEvent(0, 60), true},
          {noteOffEvent(0, 60), true},
          {noteOffEvent(0, 60), false}}},
        {"refused_note_on_leaves_its_note_off_without_match",
         {{noteOnEvent(0, 128), false},
          {noteOffEvent(0, 128), false},
          {noteOnEvent(0, 60, 0.8f, 16), false},
          {noteOffEvent(0, 60, 0.f, 16), false}}},
        {"velocity_zero_note_on_stays_recorded",
         {{noteOnEvent(0, 64, 0.f), true}, {noteOffEvent(0, 64), true}}},
        {"channel_is_part_of_the_key",
         {{noteOnEvent(0, 60, 0.8f, 1), true},
          {noteOffEvent(0, 60, 0.f, 2), false},
          {noteOffEvent(0, 60, 0.f, 1), true}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh filter per case, so keys recorded in one case cannot match offs in the next.
        EventFilter fresh;
        fresh.snapshot(&component);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            Event e = c.steps[i].event;
            // validate takes the event by reference and may change it, as the clamping cases below
            // show.
            EXPECT_EQ(fresh.validate(e), c.steps[i].accepted) << "step " << i;
        }
    }
}

TEST_F(EventFilterTest, NotesNeverChangeOnTheirWay)
{
    Event on = noteOnEvent(3, 61, 0.33f, 5, 1234);
    on.noteOn.tuning = 12.5f;
    on.noteOn.length = 480;
    on.ppqPosition = 2.5;
    Event copy = on;
    ASSERT_TRUE(filter.validate(on));
    // memcmp compares every byte, so validate must leave an accepted note-on exactly as it came.
    EXPECT_EQ(std::memcmp(&on, &copy, sizeof(Event)), 0);
}

TEST_F(EventFilterTest, PolyPressureChannelCheckedPitchAndPressureClamped)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        int16 channel, pitch;
        float pressure;
        bool accepted;
        int16 pitchOut;
        float pressureOut;
    };
    // On a 16-channel bus channel 16 is refused and -1 passes unchanged; pitch is clamped to
    // 0..127 (200 becomes 127) and pressure to 0..1 (1.5 becomes 1), while NaN comes through still
    // NaN.
    constexpr Case kCases[] = {
        {"in_range", 3, 60, 0.5f, true, 60, 0.5f},
        {"channel_16", 16, 60, 0.5f, false, 0, 0.f},
        {"channel_minus_1", -1, 60, 0.5f, true, 60, 0.5f},
        {"pitch_200", 0, 200, 0.5f, true, 127, 0.5f},
        {"pitch_minus_5", 0, -5, 0.5f, true, 0, 0.5f},
        {"pressure_1_5", 0, 60, 1.5f, true, 60, 1.f},
        {"pressure_negative", 0, 60, -0.25f, true, 60, 0.f},
        {"pressure_nan", 0, 60, nan, true, 60, nan},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Event e = polyPressureEvent(0, c.pitch, c.pressure, c.channel, 9);
        ASSERT_EQ(filter.validate(e), c.accepted);
        if (!c.accepted) continue;
        EXPECT_EQ(e.polyPressure.pitch, c.pitchOut);
        // NaN never compares equal to itself, so it is checked with isnan.
        if (std::isnan(c.pressureOut))
            EXPECT_TRUE(std::isnan(e.polyPressure.pressure));
        else
            EXPECT_EQ(e.polyPressure.pressure, c.pressureOut);
        EXPECT_EQ(e.polyPressure.channel, c.channel);
        EXPECT_EQ(e.polyPressure.noteId, 9);
    }

    // The bound is the bus's own channel count.
    BusComponentDouble narrow;
    narrow.addEventInput(4);
    EventFilter fourChannels;
    fourChannels.snapshot(&narrow);
    Event e = polyPressureEvent(0, 60, 0.5f, 4);
    // Channel 4 is one past the last channel, 3, of a four-channel bus.
    EXPECT_FALSE(fourChannels.validate(e));
}

TEST_F(EventFilterTest, EventsOfAnotherBusAreDropped)
{
    // Only bus 0 was taken, so every type is dropped on bus 1, on a negative index and on an index
    // far beyond the count.
    for (int32 bus : {1, -1, 1000})
    {
        SCOPED_TRACE(bus);
        for (Event e : {noteOnEvent(0, 60), polyPressureEvent(0, 60, 0.5f), dataEvent(0),
                        noteExpressionEvent(0, 1)})
        {
            e.busIndex = bus;
            EXPECT_FALSE(filter.validate(e)) << "type " << e.type;
        }
    }
    EventFilter unset;
    Event e = dataEvent(0);
    // With no snapshot there is no bus at all, so even a bus-0 event is dropped.
    EXPECT_FALSE(unset.validate(e)) << "no bus taken yet";
}

TEST_F(EventFilterTest, OtherTypesPassUnchangedWhateverTheirChannel)
{
    Event expression = noteExpressionEvent(0, 42);
    Event data = dataEvent(0);
    Event unknown{};
    // An unknown type carrying channel 99 still passes, so channels are checked only for the types
    // the filter knows.
    unknown.type = 4242;
    unknown.noteOn.channel = 99;
    for (Event* e : {&expression, &data, &unknown})
    {
        const Event before = *e;
        EXPECT_TRUE(filter.validate(*e));
        EXPECT_EQ(std::memcmp(e, &before, sizeof(Event)), 0);
    }
}

TEST_F(EventFilterTest, BuildCutsTheWindowMakesOffsetsRelativeAndSorts)
{
    // Offsets 40, 33, 31, 64 and -1: the first window [0, 32) keeps 31 only; -1 lies before any
    // window and 64 lies at the end of the second, so neither ever appears.
    host.add(noteOnEvent(40, 60));
    host.add(noteOnEvent(33, 61));
    host.add(noteOnEvent(31, 62));
    host.add(noteOnEvent(64, 63));
    host.add(noteOnEvent(-1, 64));

    const auto first = window(0, 32);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].noteOn.pitch, 62);
    EXPECT_EQ(first[0].sampleOffset, 31);

    // 33 and 40 become 1 and 8 relative to 32, and sorting puts pitch 61 ahead of 60 although it
    // was added later.
    const auto second = window(32, 32);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].noteOn.pitch, 61);
    EXPECT_EQ(second[0].sampleOffset, 1);
    EXPECT_EQ(second[1].noteOn.pitch, 60);
    EXPECT_EQ(second[1].sampleOffset, 8);

    // No host list gives an empty list.
    EXPECT_EQ(filter.build(nullptr, 0, 32).getEventCount(), 0);
}

TEST_F(EventFilterTest, BookkeepingFollowsTheHostOrderWithinAWindow)
{
    // A note-off listed before its note-on finds nothing to match.
    host.add(noteOffEvent(5, 60));
    host.add(noteOnEvent(2, 60));
    host.add(noteOnEvent(10, 61));
    host.add(noteOffEvent(12, 61));
    // The third host event, the note-on for 61, fails to read, so its note-off at 12 has nothing
    // to match either.
    host.failEventAt(2);

    // The off for 60 is read before its on although its offset is later, so it is dropped; only
    // the on for 60 remains.
    const auto events = window(0, 32);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Event::kNoteOnEvent);
    EXPECT_EQ(events[0].noteOn.pitch, 60);

    // The failed note-on never reached the tracker, so neither does its off.
    host.clear();
    host.add(noteOffEvent(0, 61));
    host.add(noteOffEvent(1, 60));
    // The off for 61 still finds no record, while the off for 60 matches the on kept from the
    // earlier window, so tracking carries over from one build to the next.
    const auto later = window(0, 32);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].noteOff.pitch, 60);
}
