#pragma once

// Mixer of one voice. It touches no audio: once per run it turns the balance,
// the oscillator level and the noise level, with their modulation, into
// three level values on its source pins. Fixed routes carry them at +100 %
// into the level inputs of Osc1, Osc2 and Noise, which run after the mixer's
// readers and so use the previous run's levels.
//
// Balance uses an equal-power law: -1 is Osc1 alone, 0 both at 0.7071, +1
// Osc2 alone.

#include "audiocore/processor.h"
#include "dsp/pan_value.h"

#include <cstdint>
#include <vector>

namespace Vantle::Mixer
{

// Parameter indices of the Mixer component.
namespace Param
{
inline constexpr uint32_t kBalance = 0;  // "O1:O2", -100..100
inline constexpr uint32_t kOscLevel = 1; // "O1+O2", 0..100 %
inline constexpr uint32_t kNoise = 2;    // "Noise", 0..100 %
} // namespace Param

class Processor : public Tolvek::AudioCore::Processor
{
public:
    Processor() = default;
    ~Processor() override;

    // Declares the three level sources and the three modulation targets. [ui]
    void bind(Tolvek::AudioCore::ProcessorBinding binding) override;

    // [audio] The balance law as a new mixer's; its pins are the matrix's to clear.
    void reset() noexcept override;
    // [audio] Publishes the three levels; the mixer has no children.
    bool process(Tolvek::AudioCore::EngineProcessData& data) noexcept override;

    const Tolvek::Dsp::PanValue& balance() const noexcept { return balancePan; }

private:
    Tolvek::Dsp::PanValue balancePan;
};

} // namespace Vantle::Mixer
