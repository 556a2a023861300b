/*
 * Turns a seconds-based performance into sample-stamped VST3 input and plays it to a plug-in
 * instance block by block. makeSchedule resolves each note, controller, parameter and sweep
 * through the PluginInstance and returns them sorted by sample. BlockRenderer keeps cursors into
 * that schedule and a running sample position. Before each process call it moves every item that
 * falls inside the block into the event list and parameter changes, adds the sweep points, and
 * rebuilds the ProcessContext from the tempo map. Because the cursors only move forward, each
 * scheduled item is delivered once, and only if the schedule stays sorted.
 */
#include "tools/host/block_renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::Host
{

namespace
{

// A MIDI file may place events ages ahead; they stay in order, beyond any render, instead
// of overflowing the conversion.
constexpr double kLatestSample = 1.0e18;

// Negative times clamp to sample 0, and times beyond the limit clamp to it; the result is rounded
// to the nearest sample. For example, 0.01 s at 48000 Hz gives sample 480.
int64_t sampleAt(double seconds, double sampleRate)
{
    return static_cast<int64_t>(
        std::llround(std::min(std::max(seconds, 0.0) * sampleRate, kLatestSample)));
}

// Offset 0: the block that carries it sets the offset.
Event noteEvent(const PerformanceEvent& e, int32 noteId, double ppq)
{
    Event event{};
    // Any kind other than note-on or note-off becomes poly pressure, with the event's value as the
    // pressure.
    switch (e.kind)
    {
    case PerformanceEvent::Kind::NoteOn:
        event = VstHost::noteOnEvent(0, e.pitch, e.velocity, e.channel, noteId);
        break;
    case PerformanceEvent::Kind::NoteOff:
        event = VstHost::noteOffEvent(0, e.pitch, e.velocity, e.channel, noteId);
        break;
    default:
        event =
            VstHost::polyPressureEvent(0, e.pitch, static_cast<float>(e.value), e.channel, noteId);
        break;
    }
    event.ppqPosition = ppq;
    // Played from a score, not by a player at the keys.
    event.flags = 0;
    return event;
}

// A parameter named by its decimal tag takes a normalized value, as hosts store automation.
bool isTag(const std::string& name)
{
    // "120" counts as a tag, but "" and "Filter.Cutoff" do not.
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<double> normalizedNumber(const std::string& text)
{
    double value = 0.0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse, so "0.5x" fails. NaN fails the range test because every
    // comparison with it is false.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() ||
        !(value >= 0.0 && value <= 1.0))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Schedule> makeSchedule(const Performance& performance, PluginInstance& instance,
                                     double sampleRate, std::string& error)
{
    Schedule schedule;
    // A performance without a tempo map plays at a steady 120 beats per minute.
    schedule.tempo = performance.tempo.empty() ? steadyTempo(120.0) : performance.tempo;
    schedule.events.reserve(performance.events.size());

    // Note ids as a DAW hands them out: each note-on a new one, each note-off the id of the
    // oldest sounding note of that key on that channel.
    int32 nextNoteId = 1;
    // Sounding note ids per (channel, pitch), oldest first.
    std::map<std::pair<int16_t, int16_t>, std::deque<int32>> sounding;
    // Caches each (channel, controller) lookup, including unassigned ones, so midiAssignment is
    // asked once per pair.
    std::map<std::pair<int16_t, int32_t>, std::optional<ParamID>> mapped;

    for (const PerformanceEvent& e : performance.events)
    {
        const int64_t sample = sampleAt(e.seconds, sampleRate);
        const auto key = std::make_pair(e.channel, e.pitch);
        switch (e.kind)
        {
        case PerformanceEvent::Kind::NoteOn:
        {
            const int32 id = nextNoteId++;
            sounding[key].push_back(id);
            const double ppq = musicalTimeAt(schedule.tempo, e.seconds).quarterNotes;
            schedule.events.push_back({sample, noteEvent(e, id, ppq)});
            break;
        }
        case PerformanceEvent::Kind::NoteOff:
        case PerformanceEvent::Kind::PolyPressure:
        {
            auto& ids = sounding[key];
            // With two note-ons of key 60 (ids 1 and 2), the first note-off takes id 1 and the
            // next takes id 2. Poly pressure reads the oldest id without removing it. An event
            // with no sounding note gets id -1.
            const int32 id = ids.empty() ? -1 : ids.front();
            if (e.kind == PerformanceEvent::Kind::NoteOff && !ids.empty()) ids.pop_front();
            const double ppq = musicalTimeAt(schedule.tempo, e.seconds).quarterNotes;
            schedule.events.push_back({sample, noteEvent(e, id, ppq)});
            break;
        }
        case PerformanceEvent::Kind::Controller:
        {
            const auto controller = std::make_pair(e.channel, e.controller);
            auto found = mapped.find(controller);
            if (found == mapped.end())
                found =
                    mapped
                        .emplace(controller, instance.midiAssignment(
                                                 e.channel, static_cast<CtrlNumber>(e.controller)))
                        .first;
            // A controller with no assignment is counted and dropped.
            if (!found->second)
            {
                ++schedule.unmappedControllers;
                break;
            }
            schedule.changes.push_back({sample, *found->second, std::clamp(e.value, 0.0, 1.0)});
            break;
        }
        case PerformanceEvent::Kind::Parameter:
        {
            const ParameterEntry* parameter = instance.findParameter(e.parameter);
            if (!parameter)
            {
                error = "no parameter '" + e.parameter + "' (--list shows them)";
                return std::nullopt;
            }
            // A tag name takes its value already normalized; a name takes text in the parameter's
            // own units, converted by the instance.
            const auto value = isTag(e.parameter)
                                   ? normalizedNumber(e.text)
                                   : instance.normalizedFromText(parameter->tag, e.text);
            if (!value)
            {
                error = isTag(e.parameter)
                            ? "parameter " + e.parameter +
                                  " needs a normalized value from 0 to 1, got '" + e.text + "'"
                            : "'" + e.text + "' is no value of " + parameter->name;
                return std::nullopt;
            }
            // A change at sample 0 also goes to the controller's value, besides being queued for
            // the processor's first block.
            if (sample == 0) instance.setControllerValue(parameter->tag, *value);
            schedule.changes.push_back({sample, parameter->tag, *value});
            break;
        }
        }
    }
    for (const Sweep& sweep : performance.sweeps)
    {
        const ParameterEntry* parameter = instance.findParameter(sweep.parameter);
        if (!parameter)
        {
            error = "no parameter '" + sweep.parameter + "' (--list shows them)";
            return std::nullopt;
        }
        // An interval of at least 1 keeps addSweepPoints from dividing by zero or never advancing.
        // A period of at least 2 samples keeps the phase meaningful.
        schedule.sweeps.push_back(
            {parameter->tag, std::max<int64_t>(sweep.everySamples, 1),
             std::max<int64_t>(sampleAt(sweep.periodSeconds, sampleRate), 2)});
    }
    const auto bySample = [](const auto& a, const auto& b) { return a.sample < b.sample; };
    // Stable sorting keeps items at the same sample in performance order. fillBlock's cursors need
    // samples in ascending order.
    std::stable_sort(schedule.events.begin(), schedule.events.end(), bySample);
    std::stable_sort(schedule.changes.begin(), schedule.changes.end(), bySample);
    return schedule;
}

// Wires the process data to the member lists, bus and context once, so render only has to change
// the channel pointers and the sample count. The scratch buffers hold maxBlock samples and stand
// in when the caller passes no output.
BlockRenderer::BlockRenderer(PluginInstance& instance, Schedule schedule, double sampleRate,
                             int32 maxBlock, int32 processMode)
    : instance(instance)
    , schedule(std::move(schedule))
    , sampleRate(sampleRate)
    , maxBlock(maxBlock)
    , scratchLeft(static_cast<std::size_t>(maxBlock))
    , scratchRight(static_cast<std::size_t>(maxBlock))
{
    outputBus.numChannels = 2;
    outputBus.channelBuffers32 = channels;
    data.processMode = processMode;
    data.symbolicSampleSize = kSample32;
    data.numInputs = 0;
    data.numOutputs = 1;
    data.outputs = &outputBus;
    data.inputParameterChanges = changes;
    data.outputParameterChanges = outputChanges;
    data.inputEvents = events;
    data.processContext = &context;
}

void BlockRenderer::fillBlock(int32 n)
{
    // Lists are emptied every block so that nothing from the previous block is sent again.
    events->clear();
    changes->clear();
    outputChanges->clear();
    const int64_t end = positionSamples + n;
    for (; nextEvent < schedule.events.size() && schedule.events[nextEvent].sample < end;
         ++nextEvent)
    {
        Event e = schedule.events[nextEvent].event;
        // The offset is relative to the block start: with the block at 512 and 256 samples long,
        // an event at sample 600 goes out at offset 88.
        e.sampleOffset = static_cast<int32>(schedule.events[nextEvent].sample - positionSamples);
        events->addEvent(e);
    }
    for (; nextChange < schedule.changes.size() && schedule.changes[nextChange].sample < end;
         ++nextChange)
    {
        const auto& change = schedule.changes[nextChange];
        changes->addPoint(change.tag, static_cast<int32>(change.sample - positionSamples),
                          change.value);
    }
    addSweepPoints(end);

    const MusicalTime time =
        musicalTimeAt(schedule.tempo, static_cast<double>(positionSamples) / sampleRate);
    // The context is reset before it is filled, so the tempo and time signature fields keep their
    // defaults when the tempo map gives no tempo here.
    context = {};
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                    ProcessContext::kTimeSigValid | ProcessContext::kProjectTimeMusicValid |
                    ProcessContext::kBarPositionValid | ProcessContext::kContTimeValid;
    context.sampleRate = sampleRate;
    context.projectTimeSamples = positionSamples;
    context.continousTimeSamples = positionSamples;
    context.projectTimeMusic = time.quarterNotes;
    context.barPositionMusic = time.barStartQuarterNotes;
    if (time.tempo)
    {
        context.tempo = time.tempo->bpm;
        context.timeSigNumerator = time.tempo->numerator;
        context.timeSigDenominator = time.tempo->denominator;
    }
}

void BlockRenderer::addSweepPoints(int64_t end)
{
    for (const Schedule::TimedSweep& sweep : schedule.sweeps)
    {
        // Rounds the block start up to a multiple of the interval: with every = 4 and a position
        // of 258, first = 261 / 4 * 4 = 260. This keeps points evenly spaced across block
        // boundaries.
        const int64_t first = (positionSamples + sweep.every - 1) / sweep.every * sweep.every;
        for (int64_t sample = first; sample < end; sample += sweep.every)
        {
            const double phase =
                static_cast<double>(sample % sweep.periodSamples) / sweep.periodSamples;
            // A triangle from 0 up to 1 and back over each period. With a period of 24000, sample
            // 6000 has phase 0.25 and value 0.5, and sample 12000 reaches 1.
            const double value = phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase;
            changes->addPoint(sweep.tag, static_cast<int32>(sample - positionSamples), value);
        }
    }
}

bool BlockRenderer::render(float* left, float* right, int32 n)
{
    // The clamp keeps the block within the scratch buffers and the host block size the instance
    // was started with.
    n = std::clamp(n, int32{0}, maxBlock);
    fillBlock(n);
    channels[0] = left ? left : scratchLeft.data();
    channels[1] = right ? right : scratchRight.data();
    outputBus.silenceFlags = 0;
    data.numSamples = n;
    const bool ok = instance.process(data) == kResultOk;
    // The position advances even when processing fails, so the schedule stays aligned with the
    // samples asked for.
    positionSamples += n;
    return ok;
}

} // namespace Vantle::Host
