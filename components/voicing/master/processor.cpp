#include "components/voicing/master/processor.h"

#include "audiocore/bus_channel.h"
#include "audiocore/component.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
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
    sustainQueue.reserve(kSustainCapacity);
}

Processor::~Processor() = default;

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    // Not the base bind: that would make one child per child component, and the voices are
    // sixteen copies of the one prototype.
    component = std::move(binding.component);
    dock.setPins(binding.pins, getId());
    createVoices();

    renderBuffer = AudioCore::BusBuffer(kBufferChannels, kVoiceFrames);
    sumBuffer = AudioCore::BusBuffer(kBufferChannels, kVoiceFrames);
    // The voice modules render into output bus 0 and skip a run that has none.
    voiceProcessData.numOutputs = 1;
    voiceProcessData.outputs = &renderBuffer.bus();
}

void Processor::createVoices()
{
    boundVoices = 0;
    if (component && !component->children().empty())
    {
        const auto prototype = component->children().front();
        for (int32_t i = 0; i < kMaxVoices; ++i)
        {
            auto voiceRoot = prototype->createProcessor();
            if (!voiceRoot) continue;
            voiceProcessors[static_cast<std::size_t>(boundVoices++)] = voiceRoot.get();
            add(std::move(voiceRoot));
        }
    }
    // One slot per voice that exists, so no slot index can name a missing voice.
    voices.resize(static_cast<int16_t>(boundVoices));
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

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    forgetNotes();
    voices.restart();
    decimators.reset();
    for (AudioCore::BusBuffer* buffer : {&renderBuffer, &sumBuffer})
        for (int32_t c = 0; c < buffer->channelCount(); ++c)
            std::fill_n(buffer->channel(c), kVoiceFrames, 0.f);
    idle = true;
}

void Processor::onNoteOn(ProcessorEvent& event) noexcept
{
    event.position *= 2;
    startVoice(event);
    notes.push(NoteRecord(event.noteOn.pitch, event.noteOn.channel, event.noteOn.noteId));
}

void Processor::onNoteOff(ProcessorEvent& event) noexcept
{
    event.position *= 2;
    // A full queue (only from an endless pedal-down passage) lets the note end now rather than
    // grow the queue on the audio thread.
    if (sustainDown() && sustainQueue.size() < kSustainCapacity)
    {
        sustainQueue.push_back(event.noteOff);
        return;
    }
    releaseVoice(event);
    notes.remove(NoteRecord(event.noteOff.pitch, event.noteOff.channel, -1));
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
    idle = false;
    const int16_t slot = voices.allocate(NoteRecord(event.noteOn.pitch, event.noteOn.channel, -1));
    sendTo(slot, event);
    return slot != VoiceTable::kNone;
}

void Processor::releaseVoice(ProcessorEvent& event) noexcept
{
    sendTo(voices.release(NoteRecord(event.noteOff.pitch, event.noteOff.channel, -1)), event);
}

void Processor::preProcess(EngineProcessData&) noexcept
{
    if (sustainDown() || sustainQueue.empty()) return;
    // Only what was queued before this call is replayed, so the loop never walks entries that
    // arrive while it runs.
    const std::size_t count = sustainQueue.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        ProcessorEvent noteOff;
        noteOff.type = Steinberg::Vst::Event::kNoteOffEvent;
        noteOff.noteOff = sustainQueue[i];
        onNoteOff(noteOff);
    }
    sustainQueue.erase(sustainQueue.begin(),
                       sustainQueue.begin() + static_cast<std::ptrdiff_t>(count));
}

void Processor::renderVoices(EngineProcessData& data) noexcept
{
    if (!outputBus(data) || data.numSamples <= 0) return;

    voiceProcessData.numSamples = 2 * hostFrames(data);
    voiceProcessData.position = 2 * data.position;
    voiceProcessData.processContext = data.processContext;

    // Playing voices first, then the released ones, each in slot order.
    for (int16_t i = 0; i < voices.size(); ++i)
    {
        if (voices[i].state != kPlaying) continue;
        voiceProcessors[static_cast<std::size_t>(i)]->process(voiceProcessData);
        addAndClear();
    }
    for (int16_t i = 0; i < voices.size(); ++i)
    {
        if (voices[i].state != kReleased) continue;
        // The amplifier clears the flags while it still makes sound; flags it leaves alone
        // mean the voice has gone silent.
        renderBuffer.bus().silenceFlags = kStereoSilent;
        voiceProcessors[static_cast<std::size_t>(i)]->process(voiceProcessData);
        addAndClear();
        if (renderBuffer.bus().silenceFlags == kStereoSilent) voices.free(i);
    }
}

void Processor::addAndClear() noexcept
{
    // The voices write the stereo pair only, and only the pair is decimated: the spare
    // channels of both buffers stay zero and cost nothing.
    for (int32_t c = 0; c < kVoiceChannels; ++c)
    {
        float* __restrict sum = sumBuffer.bus().channelBuffers32[c];
        float* __restrict render = renderBuffer.bus().channelBuffers32[c];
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
        if (!idle)
        {
            // A channel the bus lacks is decimated in place into the sum, which is cleared
            // below anyway.
            float* left = AudioCore::busChannel(*out, 0);
            float* right = AudioCore::busChannel(*out, 1);
            decimators.decimate(sumBuffer.channel(0), sumBuffer.channel(1),
                                left ? left : sumBuffer.channel(0),
                                right ? right : sumBuffer.channel(1), frames);
            out->silenceFlags = 0;
        }
        else
        {
            out->silenceFlags = kStereoSilent;
        }

        if (!idle && !voices.isActive())
        {
            bool allSilent = true;
            const int32_t flagged = std::min(out->numChannels, 64);
            for (int32_t c = 0; c < flagged; ++c)
            {
                const uint64_t bit = uint64_t{1} << c;
                out->silenceFlags |= bit;
                const float* x = AudioCore::busChannel(*out, c);
                if (x && anyAbove(x, frames, kSilenceThreshold))
                {
                    out->silenceFlags &= ~bit;
                    allSilent = false;
                }
            }
            idle = allSilent;
        }
    }

    for (int32_t c = 0; c < kVoiceChannels; ++c)
        std::fill_n(sumBuffer.channel(c), kVoiceFrames, 0.f);
}

void Processor::forgetNotes() noexcept
{
    voices.reset();
    notes.clear();
    sustainQueue.clear();
}

void Processor::sendTo(int16_t slot, ProcessorEvent& event) noexcept
{
    if (AudioCore::Processor* target = voice(slot)) target->handleEvent(event);
}

void Processor::routeByNoteId(int32_t noteId, ProcessorEvent& event) noexcept
{
    const NoteRecord held = notes.findByNoteId(noteId);
    if (held.isNone()) return;
    sendTo(voices.findActive(held), event);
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
