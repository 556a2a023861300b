// Events handed out in the order added, with the failures a test injects.

#include "tools/vsthost/host_event_list.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Vantle::VstHost;

// Event 1 is made to fail with kResultFalse while the count stays 3; indices outside 0..2 give
// kInvalidArgument, so an injected failure and a bad index can be told apart.
TEST(HostEventList, HandsOutEventsAndInjectedFailures)
{
    HostEventList events;
    // Offset 5, pitch 60, velocity 0.5, channel 2 and note id 11, as the checks below read them
    // back.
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
