#pragma once

// Root of every voice: the modulation matrix. It owns the voice's pins (one
// object per pin that any processor below it declares, attached to that
// processor's dock), produces the voice's own modulation sources (velocity,
// key track with glide, pitch bend, mod wheel, pressure, note expressions, a
// constant, an auxiliary input) and lends its registries to the modulation
// slots, which connect a source to a target at every note-on.
//
// The voice master creates one matrix subtree per voice, so pins never
// cross voices; the parameters behind the global sources (pitch bend, mod
// wheel, aftertouch, AuxIn, glide time) are shared through the one Matrix
// component.
//
// Threads: add, bind and registerPins on the UI thread while the voice is
// built (the registries never change afterwards); everything else on the
// audio thread, allocation-free. The pins are written once per run, never
// per sample.

#include "audiocore/processor.h"
#include "components/modulation/pin_lists.h"
#include "components/modulation/pins/connection_pin.h"
#include "components/modulation/pins/iconnection_pins.h"
#include "components/modulation/pins/source_pin.h"
#include "dsp/linear_ramp.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Tolvek::Components::Modulation::Matrix
{

// Parameter indices of the Matrix component.
namespace Param
{
inline constexpr uint32_t kPitchBend = 0;  // -100..100 %
inline constexpr uint32_t kModWheel = 1;   // 0..100
inline constexpr uint32_t kBendRange = 2;  // 1..64 semitones
inline constexpr uint32_t kAfterTouch = 3; // 0..100
inline constexpr uint32_t kGlideTime = 4;  // 0.001..1 s
inline constexpr uint32_t kAuxIn = 5;      // 0.001..1
} // namespace Param

class Processor : public AudioCore::Processor, public IConnectionPins
{
public:
    // Key units per semitone: pitch-carrying values use 1.0 = 64 semitones.
    static constexpr float kKeyPerSemitone = 1.f / 64.f;
    // The tuning expression spans +-120 semitones at its ends.
    static constexpr float kTuningRange = 1.875f;

    Processor();
    ~Processor() override;

    // Gives a slot this matrix's registries, then registers the child's
    // source and target pins and attaches them to its dock. [ui]
    void add(std::shared_ptr<AudioCore::Processor> child) override;

    // Declares the twelve matrix sources, builds the children (each through
    // add), registers the matrix's own pins and makes room on every pin for
    // one connection per slot. [ui]
    void bind(AudioCore::ProcessorBinding binding) override;

    // One pin object per pin the processor's dock declares in this direction
    // (1 sources, 0 targets), kept under its pin id (a later pin of the same id
    // takes the id over) and attached to the dock. [ui]
    void registerPins(AudioCore::Processor& processor, int32_t direction);

    // [audio] The children, then every source pin of the voice back to 0 and
    // the key track at rest on key 0, as in a new voice.
    void reset() noexcept override;

    // [audio] Writes the per-run sources and advances the glide, then runs the
    // children in order.
    bool process(AudioCore::EngineProcessData& data) noexcept override;

    // [audio] Resets the note sources and jumps the key track to the new key:
    // a note that starts a voice never glides.
    bool noteOn(float noteKey, float noteVelocity) noexcept override;
    using AudioCore::Processor::noteOn;

    // [audio] Moves the key track linearly to the key over GlideTime.
    void glideTo(float targetKey) noexcept override;

    // [audio] Only the matrix's pins change; the modules below never see
    // these events.
    void onPolyPressure(AudioCore::ProcessorEvent& event) noexcept override;
    void onNoteExpression(AudioCore::ProcessorEvent& event) noexcept override;

    // [audio] Lookup only; never creates a pin.
    std::shared_ptr<AudioCore::Connection::IPin> getPin(int32_t pinId,
                                                        int32_t direction) const noexcept override;

    std::size_t pinCount(int32_t direction) const noexcept { return registry(direction).size(); }
    const Dsp::LinearRamp& glide() const noexcept { return glideRamp; }

private:
    using Registry = std::unordered_map<int32_t, std::shared_ptr<ConnectionPin>>;

    const Registry& registry(int32_t direction) const noexcept
    {
        return direction == kSource ? sourcePins : targetPins;
    }

    void writeSource(int32_t pin, float value) noexcept
    {
        if (SourcePin* p = own[static_cast<std::size_t>(pin)]) p->setValue(value);
    }

    Registry sourcePins;
    Registry targetPins;
    // Pins whose id a later registration took over; their docks still read them.
    std::vector<std::shared_ptr<ConnectionPin>> superseded;
    // The matrix's own sources, written without a registry lookup.
    std::array<SourcePin*, MatrixPin::kCount> own{};
    // Key-track ramp in key units, advanced in seconds.
    static constexpr float kInitialGlideSeconds = 0.001f;
    Dsp::LinearRamp glideRamp{kInitialGlideSeconds};
    std::size_t slotCount = 0;
};

} // namespace Tolvek::Components::Modulation::Matrix
