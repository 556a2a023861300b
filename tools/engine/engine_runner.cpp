#include "tools/engine/engine_runner.h"

#include "audiocore/bus_buffers.h"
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
    : rate_(hostRate)
    , tempo_(tempoBpm)
{
    if (!isSupportedRate(hostRate))
        throw std::invalid_argument("host rate must be 44100, 48000, 88200 or 96000 Hz");
    if (!(tempoBpm > 0.0) || !std::isfinite(tempoBpm))
        throw std::invalid_argument("tempo must be a positive number of beats per minute");

    component_ = Vantle::Component::create(Tolvek::Parameter::ComponentId::kRoot);
    processor_ = component_->createProcessor();
    voiceMaster_ = dynamic_cast<Tolvek::Components::Voicing::Master::GlideProcessor*>(
        processor_->find(Tolvek::Parameter::ComponentId::kVoice).get());
    if (!voiceMaster_) throw std::logic_error("the engine graph has no voice master");

    // The order of the plug-in's setupProcessing: the tree's rate, then the shared wavetables.
    const auto rate = static_cast<float>(hostRate);
    processor_->setSampleRate(rate);
    Tolvek::Dsp::Generator::Wavetable::Factory<float>::instance().setSampleRate(rate);
    processor_->setProcessing(true);

    Tolvek::AudioCore::allocateBusBuffers(bus_, kBusChannels, kMaxRun);
    // The plug-in's adapter keeps 4 channels per bus but shows the host's channel count: its
    // output bus is stereo. The effects read silence over the channels shown.
    bus_.numChannels = kOutputChannels;
    data_.numOutputs = 1;
    data_.outputs = &bus_;
    data_.processContext.sampleRate = hostRate;
    data_.processContext.timeSigNumerator = 4;
    data_.processContext.timeSigDenominator = 4;
    score_.reserve(64);
}

EngineRunner::~EngineRunner()
{
    if (processor_) processor_->setProcessing(false);
    bus_.numChannels = kBusChannels;
    Tolvek::AudioCore::freeBusBuffers(bus_);
}

void EngineRunner::setScore(std::vector<EngineEvent> events)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const EngineEvent& a, const EngineEvent& b) { return a.frame < b.frame; });
    score_ = std::move(events);
    next_ = 0;
}

void EngineRunner::render(float* left, float* right, int64_t frames) noexcept
{
    Tolvek::Dsp::ScopedDenormalFlush flushDenormals;
    int64_t done = 0;
    while (done < frames)
    {
        deliverDue();
        int64_t length = std::min<int64_t>(kMaxRun, frames - done);
        if (next_ < score_.size()) length = std::min(length, score_[next_].frame - position_);
        const auto run = static_cast<int32_t>(length);
        runOnce(run);
        if (left) std::copy_n(bus_.channelBuffers32[0], run, left + done);
        if (right) std::copy_n(bus_.channelBuffers32[1], run, right + done);
        done += run;
    }
    // Events due at the end belong to this render, so a caller that renders up to a note-off
    // sees it delivered.
    deliverDue();
}

void EngineRunner::deliverDue() noexcept
{
    while (next_ < score_.size() && score_[next_].frame <= position_)
        apply(score_[next_++]);
}

void EngineRunner::apply(const EngineEvent& event) noexcept
{
    Tolvek::AudioCore::ProcessorEvent engineEvent;
    engineEvent.position = position_;
    engineEvent.ppqPosition = quarters_;
    switch (event.kind)
    {
    case EngineEvent::Kind::NoteOn:
        engineEvent.type = Event::kNoteOnEvent;
        engineEvent.noteOn.channel = event.channel;
        engineEvent.noteOn.pitch = event.pitch;
        engineEvent.noteOn.velocity = event.velocity;
        engineEvent.noteOn.noteId = event.noteId;
        processor_->handleEvent(engineEvent);
        break;
    case EngineEvent::Kind::NoteOff:
        engineEvent.type = Event::kNoteOffEvent;
        engineEvent.noteOff.channel = event.channel;
        engineEvent.noteOff.pitch = event.pitch;
        engineEvent.noteOff.velocity = event.velocity;
        engineEvent.noteOff.noteId = event.noteId;
        processor_->handleEvent(engineEvent);
        break;
    case EngineEvent::Kind::Parameter:
        setParameter(event.tag, event.value);
        break;
    case EngineEvent::Kind::Tempo:
        if (event.tempo > 0.0 && std::isfinite(event.tempo)) tempo_ = event.tempo;
        break;
    }
}

bool EngineRunner::setParameter(int32_t tag, float normalized) noexcept
{
    const auto bits = static_cast<uint32_t>(tag);
    const auto module = component_->find(static_cast<int32_t>(bits & 0xFFFFu));
    if (!module) return false;
    module->setParameter(bits >> 16, normalized);
    return true;
}

void EngineRunner::runOnce(int32_t frames) noexcept
{
    for (int32_t c = 0; c < kBusChannels; ++c)
        std::fill_n(bus_.channelBuffers32[c], kMaxRun, 0.f);
    bus_.silenceFlags = 0;

    ProcessContext& context = data_.processContext;
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                    ProcessContext::kProjectTimeMusicValid | ProcessContext::kTimeSigValid |
                    ProcessContext::kContTimeValid;
    context.tempo = tempo_;
    context.projectTimeMusic = quarters_;
    context.projectTimeSamples = position_;
    context.continousTimeSamples = position_;
    data_.numSamples = frames;
    data_.position = position_;
    processor_->process(data_);

    position_ += frames;
    quarters_ += static_cast<double>(frames) * tempo_ / (60.0 * rate_);
}

} // namespace Vantle::Tools
