#pragma once

// Processor of a modulation slot: connects one source pin of the voice to one
// target pin through its Connection, scaled by Depth (itself a modulation
// target), switched by Active and optionally sampled and held in time with
// the host tempo. User slots and fixed routes share it; they differ only in
// how their component names the pins.
//
// Threads: bind and setConnectionPins on the UI thread while the voice is
// built; everything else on the audio thread. The pins are resolved again at
// every note-on (lookups and list edits only, no allocation) and read once
// per run.

#include "audiocore/component_parameter.h"
#include "audiocore/processor.h"
#include "components/modulation/pins/connection.h"
#include "components/modulation/pins/connection_pin.h"
#include "components/modulation/pins/iconnection_pins.h"
#include "components/modulation/pins/source_pin.h"
#include "dsp/modulation/phase.h"

#include <cstdint>
#include <memory>

namespace Tolvek::Components::Modulation::Slot
{

class Component;

// Parameter indices of a slot component.
namespace Param
{
inline constexpr uint32_t kDepth = 0;  // -100..100 %
inline constexpr uint32_t kSource = 1; // source list index, 0 "---"
inline constexpr uint32_t kTarget = 2; // target list index, 0 "---"
inline constexpr uint32_t kActive = 3; // Off/On
inline constexpr uint32_t kSync = 4;   // sample-and-hold note value, 0 "Instant"
} // namespace Param

class Processor : public AudioCore::Processor, public Modulation::Connection
{
public:
    Processor();
    // Detaches from both pins, so no pin keeps a pointer to this slot.
    ~Processor() override;

    // Declares the Depth target pin and sets the clock to tempo sync. [ui]
    void bind(AudioCore::ProcessorBinding binding) override;
    // [ui] The voice's matrix; not owned.
    void setConnectionPins(IConnectionPins* connectionPins) noexcept { pins = connectionPins; }
    void setSampleRate(float rate) override;
    // [audio] Detached from both pins, nothing held, the clock and tempo as bind left them:
    // the next note-on connects it as in a new voice.
    void reset() noexcept override;

    // [audio] Restarts the clock, resolves the pins again from the current
    // Source and Target, and samples the source in the next run.
    bool noteOn(float noteKey, float noteVelocity) noexcept override;
    using AudioCore::Processor::noteOn;

    // [audio] Computes amount and value once per run.
    bool process(AudioCore::EngineProcessData& data) noexcept override;

    // [audio] The steps of a note-on's reconnection.
    void connect() noexcept;
    void setSource(std::shared_ptr<AudioCore::Connection::IPin> pin) noexcept;
    void setTarget(int32_t pinId) noexcept;
    void updatePolarity() noexcept;

    bool isConnected() const noexcept { return connected; }
    float held() const noexcept { return heldValue; }

private:
    float parameterPlain(uint32_t index) const noexcept;
    // The clock as bind leaves it at the current rate: tempo-synced eighths at 120 BPM.
    void setUpClock() noexcept;

    // What a run reads, together and ahead of the rest: sixteen voices run every slot
    // between two visits, so each visit starts with the slot out of the first-level cache,
    // and a run should cost as few lines as it can.
    //
    // Depth and Active of the component (taken at bind), the source, and the slot's own Depth
    // pin as the dock holds it (taken at each note-on), each reached through one pointer.
    const AudioCore::ComponentParameter* depth = nullptr;
    const AudioCore::ComponentParameter* active = nullptr;
    const SourcePin* sourceValue = nullptr;
    const AudioCore::Connection::IPin* depthPin = nullptr;
    // The depth pin when it is an additive target pin: while nothing is attached to it, its
    // value is 0 without asking it.
    const ConnectionPin* depthConnections = nullptr;
    float syncPhase = 0.f;
    float heldValue = 0.f;
    float inactiveValue = 0.f;
    // The host tempo last seen valid; the clock takes it when it next advances, which is
    // when its tempo is first used.
    static constexpr float kDefaultTempo = 120.f;
    float tempo = kDefaultTempo;
    bool instant = true;
    bool latch = true;
    bool polarityDiffers = false;
    bool connected = false;
    bool convertToUnipolar = false;

    std::shared_ptr<const AudioCore::ComponentParameter> depthParameter;
    std::shared_ptr<const AudioCore::ComponentParameter> activeParameter;
    std::shared_ptr<SourcePin> source;
    std::shared_ptr<ConnectionPin> target;
    IConnectionPins* pins = nullptr;
    // Set at bind; null when the component is not a slot component, and the
    // slot then never connects.
    const Component* slotComponent = nullptr;
    Dsp::Modulation::Phase sync;
};

} // namespace Tolvek::Components::Modulation::Slot
