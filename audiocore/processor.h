#pragma once

// Node of the processor tree, the audio half of an engine module. Every
// module processor derives from it; the base forwards each call to its
// children in child order so a subtree behaves like one module.
//
// Threads: bind on the UI thread while the plug-in initialises;
// setProcessing and setSampleRate from the host's set-up calls on the UI
// thread; process, handleEvent, reset and the note operations on the audio
// thread, where they are noexcept and allocation-free, and so must every
// override be.

#include "audiocore/connection/dock.h"
#include "audiocore/object_composite.h"
#include "audiocore/process_data.h"
#include "audiocore/processor_binding.h"
#include "audiocore/processor_event.h"
#include "audiocore/processor_visitor.h"

#include <cstdint>
#include <memory>

namespace Tolvek::AudioCore
{

class Component;

class Processor : public Patterns::ObjectComposite<std::shared_ptr<Processor>>
{
public:
    Processor() = default;
    virtual ~Processor();

    // Takes the component, declares the pins and creates one child processor
    // per child component, which builds the whole subtree. [ui]
    virtual void bind(ProcessorBinding binding);
    // Forgets everything carried from one run to the next, so the subtree
    // continues as one just made and set up at the current rate would: the
    // note fields here, every module's running state in its override (which
    // calls this one). Parameters, rate and processing state stay. [audio]
    virtual void reset() noexcept;
    // Runs the children in order; touches no audio itself. [audio]
    virtual bool process(EngineProcessData& data) noexcept;
    // Dispatches by type to the on... handlers below; never forwarded, the
    // handlers forward. Types the engine does not use are dropped. [audio]
    virtual void handleEvent(ProcessorEvent& event) noexcept;
    virtual void setProcessing(bool state);
    virtual void setSampleRate(float rate);
    // The bound component's id; 0 while unbound.
    virtual int32_t getId() const noexcept;
    virtual bool accept(IProcessorVisitor* visitor) noexcept;

    // Note state of this processor only; not forwarded. [audio]
    virtual bool noteOn(float noteKey, float noteVelocity) noexcept;
    // Pitch 64 is key 0, each semitone 1/64.
    virtual bool noteOn(int16_t pitch, float noteVelocity) noexcept;
    virtual bool noteOff(float noteReleaseVelocity) noexcept;
    virtual void glideTo(float targetKey) noexcept;

    // Event handlers: apply to this processor, then forward. [audio]
    virtual void onNoteOn(ProcessorEvent& event) noexcept;
    virtual void onNoteOff(ProcessorEvent& event) noexcept;
    virtual void onPolyPressure(ProcessorEvent& event) noexcept;
    virtual void onNoteExpression(ProcessorEvent& event) noexcept;
    virtual void onDataEvent(ProcessorEvent& event) noexcept;
    virtual void onGlideEvent(ProcessorEvent& event) noexcept;

    // Module processors read these directly.
    std::shared_ptr<Component> component;
    Connection::Dock dock;
    float key = 0.f; // (pitch - 64) / 64 of the last note-on
    float velocity = 0.f;
    int64_t noteOnPosition = 0;
    float releaseVelocity = 0.f;
    int32_t gate = 0;
    bool processing = false;
    float sampleRate = 1.f; // Hz
    float sampleRateInverse = 1.f;
};

// Key of a MIDI pitch: 0 at pitch 64, -1 at pitch 0, 127/64 - 1 at pitch 127.
constexpr float pitchToKey(int16_t pitch) noexcept
{
    return static_cast<float>(pitch - 64) * 0.015625f;
}

} // namespace Tolvek::AudioCore
