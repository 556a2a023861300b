/*
 * Base behaviour of the processor tree. bind grows the subtree from the component tree. Every
 * other call updates this node's own state and then repeats on each child in child order. Note
 * events change key, velocity and gate here before the children see them, so a parent's note state
 * is already set when any child reacts.
 */
#include "audiocore/processor.h"

#include "audiocore/component.h"

namespace Tolvek::AudioCore
{

using Steinberg::Vst::Event;

Processor::~Processor() = default;

void Processor::bind(ProcessorBinding binding)
{
    // The component must go in first because getId reads it; otherwise the pins would be declared
    // under id 0.
    component = std::move(binding.component);
    dock.setPins(binding.pins, getId());
    if (!component) return;
    for (const auto& child : component->children())
        add(child->createProcessor());
}

void Processor::reset() noexcept
{
    key = 0.f;
    velocity = 0.f;
    noteOnPosition = 0;
    releaseVelocity = 0.f;
    gate = 0;
    for (const auto& child : children())
        child->reset();
}

bool Processor::process(EngineProcessData& data) noexcept
{
    for (const auto& child : children())
        child->process(data);
    return true;
}

void Processor::handleEvent(ProcessorEvent& event) noexcept
{
    switch (event.type)
    {
    case Event::kNoteOnEvent:
        onNoteOn(event);
        break;
    case Event::kNoteOffEvent:
        onNoteOff(event);
        break;
    case Event::kDataEvent:
        onDataEvent(event);
        break;
    case Event::kPolyPressureEvent:
        onPolyPressure(event);
        break;
    case Event::kNoteExpressionValueEvent:
        onNoteExpression(event);
        break;
    case kGlideEvent:
        onGlideEvent(event);
        break;
    default:
        break;
    }
}

void Processor::setProcessing(bool state)
{
    processing = state;
    for (const auto& child : children())
        child->setProcessing(state);
}

void Processor::setSampleRate(float rate)
{
    sampleRate = rate;
    // Kept so modules can multiply instead of divide per sample; at 48000 Hz it is about 2.08e-5.
    sampleRateInverse = 1.f / rate;
    for (const auto& child : children())
        child->setSampleRate(rate);
}

int32_t Processor::getId() const noexcept
{
    return component ? component->id : 0;
}

bool Processor::accept(IProcessorVisitor* visitor) noexcept
{
    // A null visitor is refused and reported as false. The visitor is applied to this node only,
    // not to its children.
    if (!visitor) return false;
    visitor->visit(*this);
    return true;
}

bool Processor::noteOn(float noteKey, float noteVelocity) noexcept
{
    key = noteKey;
    velocity = noteVelocity;
    gate = 1;
    return true;
}

bool Processor::noteOn(int16_t pitch, float noteVelocity) noexcept
{
    // Pitch 60, for example, gives (60 - 64) * 0.015625 = -0.0625.
    return noteOn(pitchToKey(pitch), noteVelocity);
}

bool Processor::noteOff(float noteReleaseVelocity) noexcept
{
    releaseVelocity = noteReleaseVelocity;
    gate = 0;
    return true;
}

void Processor::glideTo(float) noexcept {}

void Processor::onNoteOn(ProcessorEvent& event) noexcept
{
    // Hosts and MIDI send a note-on with velocity 0 as a note-off. A NaN
    // velocity compares unequal and starts the note.
    if (event.noteOn.velocity == 0.f)
    {
        // The note-on position is left as it was, so it still marks the start of the note being
        // released.
        noteOff(0.f);
    }
    else
    {
        noteOnPosition = event.position;
        noteOn(pitchToKey(event.noteOn.pitch), event.noteOn.velocity);
    }
    // Children get the unchanged event and apply the same velocity-0 rule themselves.
    for (const auto& child : children())
        child->onNoteOn(event);
}

void Processor::onNoteOff(ProcessorEvent& event) noexcept
{
    noteOff(event.noteOff.velocity);
    for (const auto& child : children())
        child->onNoteOff(event);
}

void Processor::onPolyPressure(ProcessorEvent& event) noexcept
{
    for (const auto& child : children())
        child->onPolyPressure(event);
}

void Processor::onNoteExpression(ProcessorEvent& event) noexcept
{
    for (const auto& child : children())
        child->onNoteExpression(event);
}

void Processor::onDataEvent(ProcessorEvent& event) noexcept
{
    for (const auto& child : children())
        child->onDataEvent(event);
}

void Processor::onGlideEvent(ProcessorEvent& event) noexcept
{
    // The base glideTo does nothing; a module that glides overrides it and takes the target key
    // from the event's value.
    glideTo(event.value);
    for (const auto& child : children())
        child->onGlideEvent(event);
}

} // namespace Tolvek::AudioCore
