/*
 * Adds mono legato to the voice master. While glide mode is on and a note is already held,
 * startVoice and releaseVoice do not start or release a voice. Instead they move the one sounding
 * voice in the voice table to the new top key and send it a glide event. Otherwise they call the
 * base master. preProcess forgets the held notes whenever the mode differs from glideModeSeen.
 */
#include "components/voicing/master/glide_processor.h"

#include "audiocore/processor_event.h"

#include <utility>

namespace Tolvek::Components::Voicing::Master
{

using AudioCore::NoteRecord;
using AudioCore::ProcessorEvent;

std::shared_ptr<GlideProcessor> GlideProcessor::createShared(AudioCore::ProcessorBinding binding)
{
    auto processor = std::make_shared<GlideProcessor>();
    processor->bind(std::move(binding));
    return processor;
}

GlideProcessor::~GlideProcessor() = default;

void GlideProcessor::reset() noexcept
{
    Processor::reset();
    // With false stored, the next preProcess forgets the held notes again if GlideMode is on.
    glideModeSeen = false;
}

bool GlideProcessor::startVoice(ProcessorEvent& event) noexcept
{
    if (!glideMode() || notes.empty()) return Processor::startVoice(event);

    // Legato: the voice of the top key moves to the new one; the note-on itself reaches no
    // voice, so envelopes are not retriggered.
    const NoteRecord top = notes.top();
    const int16_t pitch = event.noteOn.pitch;
    const int16_t slot =
        voices.retarget(top, NoteRecord(pitch, event.noteOn.channel, event.noteOn.noteId));
    // kNone means no voice was playing the top note, so nothing glides, but the note-on still
    // counts as handled.
    if (slot != VoiceTable::kNone) glideVoice(slot, pitch);
    return true;
}

void GlideProcessor::releaseVoice(ProcessorEvent& event) noexcept
{
    const int16_t pitch = event.noteOff.pitch;
    const int16_t channel = event.noteOff.channel;
    const NoteRecord below = notes.belowTop();
    // The base release runs when glide is off, or when the released top key is the last one held.
    if (!glideMode() || (notes.isTop(pitch, channel) && below.isNone()))
    {
        Processor::releaseVoice(event);
        return;
    }
    // A key below the top was not sounding; it only leaves the stack.
    if (!notes.isTop(pitch, channel)) return;

    const int16_t slot = voices.retarget(NoteRecord(pitch, channel, -1),
                                         NoteRecord(below.pitch(), below.channel(), -1));
    if (slot != VoiceTable::kNone) glideVoice(slot, below.pitch());
}

void GlideProcessor::preProcess(AudioCore::EngineProcessData& data) noexcept
{
    const bool mode = glideMode();
    if (mode != glideModeSeen)
    {
        glideModeSeen = mode;
        forgetNotes();
    }
    Processor::preProcess(data);
}

void GlideProcessor::glideVoice(int16_t slot, int16_t pitch) noexcept
{
    ProcessorEvent glide;
    glide.type = AudioCore::kGlideEvent;
    glide.value = AudioCore::pitchToKey(pitch);
    sendTo(slot, glide);
}

} // namespace Tolvek::Components::Voicing::Master
