#include "components/voicing/master/processor.h"

#include "audiocore/bus_buffers.h"
#include "audiocore/component.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Tolvek::Components::Voicing::Master
{

using AudioCore::EngineProcessData;
using AudioCore::NoteRecord;
using AudioCore::ProcessorEvent;
using Steinberg::Vst::AudioBusBuffers;

namespace
{

int32_t hostFrames(const EngineProcessData& data) noexcept
{
    return std::clamp(data.numSamples, 0, Processor::kMaxHostFrames);
}

AudioBusBuffers* outputBus(EngineProcessData& data) noexcept
{
    return data.outputs && data.numOutputs > 0 ? &data.outputs[0] : nullptr;
}

float* channel(const AudioBusBuffers& bus, int32_t index) noexcept
{
    return bus.channelBuffers32 && index < bus.numChannels ? bus.channelBuffers32[index] : nullptr;
}

bool anyAbove(const float* x, int32_t frames, float threshold) noexcept
{
    for (int32_t k = 0; k < frames; ++k)
    {
        if (std::fabs(x[k]) > threshold) return true;
    }
    return false;
}

} // namespace

Processor::Processor()
{
    sustainQueue_.reserve(kSustainCapacity);
}

Processor::~Processor()
{
    AudioCore::freeBusBuffers(renderBuffer_);
    AudioCore::freeBusBuffers(sumBuffer_);
}

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    // Not the base bind: that would make one child per child component, and the voices are
    // sixteen copies of the one prototype.
    component = std::move(binding.component);
    dock.setPins(binding.pins, getId());
    createVoices();

    AudioCore::freeBusBuffers(renderBuffer_);
    AudioCore::freeBusBuffers(sumBuffer_);
    AudioCore::allocateBusBuffers(renderBuffer_, kBufferChannels, kVoiceFrames);
    AudioCore::allocateBusBuffers(sumBuffer_, kBufferChannels, kVoiceFrames);
    // The voice modules render into output bus 0 and skip a run that has none.
    voiceProcessData_.numOutputs = 1;
    voiceProcessData_.outputs = &renderBuffer_;
}

void Processor::createVoices()
{
    voiceCount_ = 0;
    if (component && !component->children().empty())
    {
        const auto prototype = component->children().front();
        for (int32_t i = 0; i < kMaxVoices; ++i)
        {
            auto voiceRoot = prototype->createProcessor();
            if (!voiceRoot) continue;
            voiceProcessors_[static_cast<std::size_t>(voiceCount_++)] = voiceRoot.get();
            add(std::move(voiceRoot));
        }
    }
    // One slot per voice that exists, so no slot index can name a missing voice.
    voices_.resize(static_cast<int16_t>(voiceCount_));
}

bool Processor::process(EngineProcessData& data) noexcept
{
    preProcess(data);
    renderVoices(data);
    postProcess(data);
    return true;
}

void Processor::setProcessing(bool state)
{
    AudioCore::Processor::setProcessing(state);
    if (!state) forgetNotes();
}

void Processor::setSampleRate(float rate)
{
    AudioCore::Processor::setSampleRate(2.f * rate);
}

void Processor::onNoteOn(ProcessorEvent& event) noexcept
{
    event.position *= 2;
    startVoice(event);
    notes_.push(NoteRecord(event.noteOn.pitch, event.noteOn.channel, event.noteOn.noteId));
}

void Processor::onNoteOff(ProcessorEvent& event) noexcept
{
    event.position *= 2;
    // A full queue (only from an endless pedal-down passage) lets the note end now rather than
    // grow the queue on the audio thread.
    if (sustainDown() && sustainQueue_.size() < kSustainCapacity)
    {
        sustainQueue_.push_back(event.noteOff);
        return;
    }
    releaseVoice(event);
    notes_.remove(NoteRecord(event.noteOff.pitch, event.noteOff.channel, -1));
}

void Processor::onPolyPressure(ProcessorEvent& event) noexcept
{
    event.position *= 2;
    routeByNoteId(event.polyPressure.noteId, event);
}

void Processor::onNoteExpression(ProcessorEvent& event) noexcept
{
    event.position *= 2;
    routeByNoteId(event.noteExpressionValue.noteId, event);
}

void Processor::onDataEvent(ProcessorEvent& event) noexcept
{
    event.position *= 2;
    AudioCore::Processor::onDataEvent(event);
}

void Processor::onGlideEvent(ProcessorEvent& event) noexcept
{
    event.position *= 2;
    AudioCore::Processor::onGlideEvent(event);
}

bool Processor::startVoice(ProcessorEvent& event) noexcept
{
    idle_ = false;
    const int16_t slot = voices_.allocate(NoteRecord(event.noteOn.pitch, event.noteOn.channel, -1));
    sendTo(slot, event);
    return slot != VoiceTable::kNone;
}

void Processor::releaseVoice(ProcessorEvent& event) noexcept
{
    sendTo(voices_.release(NoteRecord(event.noteOff.pitch, event.noteOff.channel, -1)), event);
}

void Processor::preProcess(EngineProcessData&) noexcept
{
    if (sustainDown() || sustainQueue_.empty()) return;
    // Only what was queued before this call is replayed, so the loop never walks entries that
    // arrive while it runs.
    const std::size_t count = sustainQueue_.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        ProcessorEvent noteOff;
        noteOff.type = Steinberg::Vst::Event::kNoteOffEvent;
        noteOff.noteOff = sustainQueue_[i];
        onNoteOff(noteOff);
    }
    sustainQueue_.erase(sustainQueue_.begin(),
                        sustainQueue_.begin() + static_cast<std::ptrdiff_t>(count));
}

void Processor::renderVoices(EngineProcessData& data) noexcept
{
    if (!outputBus(data) || data.numSamples <= 0) return;

    voiceProcessData_.numSamples = 2 * hostFrames(data);
    voiceProcessData_.position = 2 * data.position;
    voiceProcessData_.processContext = data.processContext;

    // Playing voices first, then the released ones, each in slot order.
    for (int16_t i = 0; i < voices_.size(); ++i)
    {
        if (voices_[i].state != kPlaying) continue;
        voiceProcessors_[static_cast<std::size_t>(i)]->process(voiceProcessData_);
        addAndClear();
    }
    for (int16_t i = 0; i < voices_.size(); ++i)
    {
        if (voices_[i].state != kReleased) continue;
        // The amplifier clears the flags while it still makes sound; flags it leaves alone
        // mean the voice has gone silent.
        renderBuffer_.silenceFlags = kStereoSilent;
        voiceProcessors_[static_cast<std::size_t>(i)]->process(voiceProcessData_);
        addAndClear();
        if (renderBuffer_.silenceFlags == kStereoSilent) voices_.free(i);
    }
}

void Processor::addAndClear() noexcept
{
    // The voices write the stereo pair only, and only the pair is decimated: the spare
    // channels of both buffers stay zero and cost nothing.
    for (int32_t c = 0; c < kVoiceChannels; ++c)
    {
        float* __restrict sum = sumBuffer_.channelBuffers32[c];
        float* __restrict render = renderBuffer_.channelBuffers32[c];
        for (int32_t k = 0; k < kVoiceFrames; ++k)
        {
            sum[k] += render[k];
            render[k] = 0.f;
        }
    }
}

void Processor::postProcess(EngineProcessData& data) noexcept
{
    if (AudioBusBuffers* out = outputBus(data))
    {
        const int32_t frames = hostFrames(data);
        if (!idle_)
        {
            // A channel the bus lacks is decimated in place into the sum, which is cleared
            // below anyway.
            float* left = channel(*out, 0);
            float* right = channel(*out, 1);
            decimators_.decimate(sumBuffer_.channelBuffers32[0], sumBuffer_.channelBuffers32[1],
                                 left ? left : sumBuffer_.channelBuffers32[0],
                                 right ? right : sumBuffer_.channelBuffers32[1], frames);
            out->silenceFlags = 0;
        }
        else
        {
            out->silenceFlags = kStereoSilent;
        }

        if (!idle_ && !voices_.isActive())
        {
            bool allSilent = true;
            const int32_t flagged = std::min(out->numChannels, 64);
            for (int32_t c = 0; c < flagged; ++c)
            {
                const uint64_t bit = uint64_t{1} << c;
                out->silenceFlags |= bit;
                const float* x = channel(*out, c);
                if (x && anyAbove(x, frames, kSilenceThreshold))
                {
                    out->silenceFlags &= ~bit;
                    allSilent = false;
                }
            }
            idle_ = allSilent;
        }
    }

    for (int32_t c = 0; c < kVoiceChannels; ++c)
        std::fill_n(sumBuffer_.channelBuffers32[c], kVoiceFrames, 0.f);
}

void Processor::forgetNotes() noexcept
{
    voices_.reset();
    notes_.clear();
    sustainQueue_.clear();
}

void Processor::sendTo(int16_t slot, ProcessorEvent& event) noexcept
{
    if (AudioCore::Processor* target = voice(slot)) target->handleEvent(event);
}

void Processor::routeByNoteId(int32_t noteId, ProcessorEvent& event) noexcept
{
    const NoteRecord held = notes_.findByNoteId(noteId);
    if (held.isNone()) return;
    sendTo(voices_.findActive(held), event);
}

bool Processor::glideMode() const noexcept
{
    return component && component->plainValue(Param::kGlideMode) > 0.f;
}

bool Processor::sustainDown() const noexcept
{
    return component && component->normalizedValue(Param::kSustain) > 0.f;
}

} // namespace Tolvek::Components::Voicing::Master
