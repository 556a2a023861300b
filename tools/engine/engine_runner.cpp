/*
 * Drives the root processor tree as the plug-in does, from a score of frame-stamped events. The
 * constructor builds the tree and the shared wavetables at the host rate and points the process
 * data at the output bus. setScore sorts the events and rewinds the cursor next. render alternates
 * deliverDue, which applies every event whose frame has been reached, with runOnce, which clears
 * the bus, fills the process context and advances positionSamples and quarters. Runs stop at the
 * next event's frame, so each event lands on its own sample.
 */
#include "tools/engine/engine_runner.h"

#include "dsp/generator/wavetable/factory.h"
#include "dsp/scoped_denormal_flush.h"
#include "graph/component.h"
#include "parameter/component_ids.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Vantle::Tools
{

using Steinberg::Vst::Event;
using Steinberg::Vst::ProcessContext;

bool EngineRunner::isSupportedRate(double hostRate) noexcept
{
    return hostRate == 44100.0 || hostRate == 48000.0 || hostRate == 88200.0 || hostRate == 96000.0;
}

EngineRunner::EngineRunner(double hostRate, double tempoBpm)
    : sampleRateHz(hostRate)
    , hostTempo(tempoBpm)
{
    if (!isSupportedRate(hostRate))
        throw std::invalid_argument("host rate must be 44100, 48000, 88200 or 96000 Hz");
    // Written as !(tempo > 0) so that NaN, which fails every comparison, is refused along with
    // zero and negatives; infinity is caught by isfinite.
    if (!(tempoBpm > 0.0) || !std::isfinite(tempoBpm))
        throw std::invalid_argument("tempo must be a positive number of beats per minute");

    rootComponent = Vantle::Component::create(Tolvek::Parameter::ComponentId::kRoot);
    rootProcessor = rootComponent->createProcessor();
    // The module found under the voice id must be a GlideProcessor; otherwise the cast yields null
    // and the next line throws.
    master = dynamic_cast<Tolvek::Components::Voicing::Master::GlideProcessor*>(
        rootProcessor->find(Tolvek::Parameter::ComponentId::kVoice).get());
    if (!master) throw std::logic_error("the engine graph has no voice master");

    // The order of the plug-in's setupProcessing: the tree's rate, then the shared wavetables.
    const auto floatRate = static_cast<float>(hostRate);
    rootProcessor->setSampleRate(floatRate);
    Tolvek::Dsp::Generator::Wavetable::Factory<float>::instance().setSampleRate(floatRate);
    rootProcessor->setProcessing(true);

    modules.build(*rootComponent);
    output = Tolvek::AudioCore::BusBuffer(kBusChannels, kMaxRun);
    // The plug-in's adapter keeps 4 channels per bus but shows the host's channel count: its
    // output bus is stereo. The effects read silence over the channels shown.
    output.bus().numChannels = kOutputChannels;
    data.numOutputs = 1;
    data.outputs = &output.bus();
    data.processContext.sampleRate = hostRate;
    data.processContext.timeSigNumerator = 4;
    data.processContext.timeSigDenominator = 4;
    score.reserve(64);
}

EngineRunner::~EngineRunner()
{
    if (rootProcessor) rootProcessor->setProcessing(false);
}

void EngineRunner::setScore(std::vector<EngineEvent> events)
{
    // Stable, so events on one frame keep the order given; a parameter set listed before a note-on
    // on the same frame is still applied first.
    std::stable_sort(events.begin(), events.end(),
                     [](const EngineEvent& a, const EngineEvent& b) { return a.frame < b.frame; });
    score = std::move(events);
    // Restarting at the first event means events whose frame is already behind position() pass the
    // deliverDue test at once and apply before the first run.
    next = 0;
}

void EngineRunner::render(float* left, float* right, int64_t frames) noexcept
{
    Tolvek::Dsp::ScopedDenormalFlush flushDenormals;
    int64_t done = 0;
    while (done < frames)
    {
        deliverDue();
        int64_t length = std::min<int64_t>(kMaxRun, frames - done);
        // Example at position 0, with an event at frame 40 and 100 frames asked: runs of 32, then
        // 8 to reach frame 40 where the event is delivered, then 32 and 28. deliverDue has just
        // emptied everything at or before positionSamples, so this gap is at least 1 and no run is
        // empty.
        if (next < score.size()) length = std::min(length, score[next].frame - positionSamples);
        const auto run = static_cast<int32_t>(length);
        runOnce(run);
        if (left) std::copy_n(output.channel(0), run, left + done);
        if (right) std::copy_n(output.channel(1), run, right + done);
        done += run;
    }
    // Events due at the end belong to this render, so a caller that renders up to a note-off
    // sees it delivered.
    deliverDue();
}

void EngineRunner::deliverDue() noexcept
{
    while (next < score.size() && score[next].frame <= positionSamples)
        apply(score[next++]);
}

void EngineRunner::apply(const EngineEvent& event) noexcept
{
    // Every engine event is stamped with the current sample and musical position, not with
    // event.frame, which is why render cuts runs at event frames.
    Tolvek::AudioCore::ProcessorEvent engineEvent;
    engineEvent.position = positionSamples;
    engineEvent.ppqPosition = quarters;
    switch (event.kind)
    {
    case EngineEvent::Kind::NoteOn:
        engineEvent.type = Event::kNoteOnEvent;
        engineEvent.noteOn.channel = event.channel;
        engineEvent.noteOn.pitch = event.pitch;
        engineEvent.noteOn.velocity = event.velocity;
        engineEvent.noteOn.noteId = event.noteId;
        rootProcessor->handleEvent(engineEvent);
        break;
    case EngineEvent::Kind::NoteOff:
        engineEvent.type = Event::kNoteOffEvent;
        engineEvent.noteOff.channel = event.channel;
        engineEvent.noteOff.pitch = event.pitch;
        engineEvent.noteOff.velocity = event.velocity;
        engineEvent.noteOff.noteId = event.noteId;
        rootProcessor->handleEvent(engineEvent);
        break;
    case EngineEvent::Kind::Parameter:
        setParameter(event.tag, event.value);
        break;
    case EngineEvent::Kind::Tempo:
        // A tempo that is not positive and finite is dropped and the old one kept; a new tempo
        // reaches the engine in the next run's process context.
        if (event.tempo > 0.0 && std::isfinite(event.tempo)) hostTempo = event.tempo;
        break;
    }
}

bool EngineRunner::setParameter(int32_t tag, float normalized) noexcept
{
    return modules.setParameter(static_cast<uint32_t>(tag), normalized);
}

void EngineRunner::runOnce(int32_t frames) noexcept
{
    // All allocated channels are zeroed over the full kMaxRun, not just frames, so a short run
    // leaves nothing of an earlier run in the buffer.
    for (int32_t c = 0; c < kBusChannels; ++c)
        std::fill_n(output.channel(c), kMaxRun, 0.f);
    output.bus().silenceFlags = 0;

    ProcessContext& context = data.processContext;
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                    ProcessContext::kProjectTimeMusicValid | ProcessContext::kTimeSigValid |
                    ProcessContext::kContTimeValid;
    context.tempo = hostTempo;
    context.projectTimeMusic = quarters;
    context.projectTimeSamples = positionSamples;
    context.continousTimeSamples = positionSamples;
    data.numSamples = frames;
    data.position = positionSamples;
    rootProcessor->process(data);

    positionSamples += frames;
    // Quarters advance by frames × bpm / (60 × rate): 32 frames at 120 bpm and 48000 Hz add
    // 32·120/2,880,000 ≈ 0.00133.
    quarters += static_cast<double>(frames) * hostTempo / (60.0 * sampleRateHz);
}

} // namespace Vantle::Tools
