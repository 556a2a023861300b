/*
 * Holds one block's events in a vector that is read by index; indices marked as failing answer
 * kResultFalse. The note-on, note-off and poly-pressure helpers share one base that fills the
 * common fields.
 */
#include "tools/vsthost/host_event_list.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::VstHost
{

int32 PLUGIN_API HostEventList::getEventCount()
{
    return static_cast<int32>(events.size());
}

tresult PLUGIN_API HostEventList::getEvent(int32 index, Event& e)
{
    // The range is checked first, so a failing mark beyond the count still gives kInvalidArgument.
    if (index < 0 || index >= getEventCount()) return kInvalidArgument;
    // A failure may be marked before its event is added; it takes effect once the index exists.
    if (failing.count(index)) return kResultFalse;
    e = events[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API HostEventList::addEvent(Event& e)
{
    // The plug-in calls from its own code: not even a failed allocation may escape.
    try
    {
        // Unlike add, this path is called by the plug-in and so catches the exception.
        events.push_back(e);
        return kResultOk;
    }
    catch (...)
    {
        return kOutOfMemory;
    }
}

void HostEventList::clear()
{
    // Failures are dropped with the events so that marks do not carry over to the next block.
    events.clear();
    failing.clear();
}

namespace
{

Event makeEvent(Event::EventTypes type, int32 sampleOffset)
{
    // Zero-initialised, so the fields not set here stay 0.
    Event e{};
    e.busIndex = 0;
    e.sampleOffset = sampleOffset;
    e.ppqPosition = 0.0;
    e.flags = Event::kIsLive;
    e.type = type;
    return e;
}

} // namespace

Event noteOnEvent(int32 sampleOffset, int16 pitch, float velocity, int16 channel, int32 noteId)
{
    Event e = makeEvent(Event::kNoteOnEvent, sampleOffset);
    // VST3 NoteOnEvent order: channel, pitch, tuning 0, velocity, length 0, noteId.
    e.noteOn = {channel, pitch, 0.f, velocity, 0, noteId};
    return e;
}

Event noteOffEvent(int32 sampleOffset, int16 pitch, float velocity, int16 channel, int32 noteId)
{
    Event e = makeEvent(Event::kNoteOffEvent, sampleOffset);
    // VST3 NoteOffEvent order: channel, pitch, velocity, noteId, tuning 0.
    e.noteOff = {channel, pitch, velocity, noteId, 0.f};
    return e;
}

Event polyPressureEvent(int32 sampleOffset, int16 pitch, float pressure, int16 channel,
                        int32 noteId)
{
    Event e = makeEvent(Event::kPolyPressureEvent, sampleOffset);
    e.polyPressure = {channel, pitch, pressure, noteId};
    return e;
}

} // namespace Vantle::VstHost
