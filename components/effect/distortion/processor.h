#pragma once

// The first effect after the voices: a static soft-clipping waveshaper on the
// two output channels, in place. Stateless between runs: the curve follows
// Amount and Drive at every run.

#include "audiocore/processor.h"
#include "dsp/distortion_shape.h"

#include <cstdint>

namespace Tolvek::Components::Effect::Distortion
{

// Rows of the distortion's parameter table.
enum ParameterIndex : std::uint32_t
{
    kAmount = 0, // 0..100 %, read normalized: shape = sqrt(amount)
    kDrive = 1,  // 0..100 %, read normalized: drive 1..100
    kActive = 2, // Off/On
};

class Processor final : public AudioCore::Processor
{
public:
    // Shapes channels 0 and 1 of the first output bus; a bus flagged silent
    // stays as it is, since the curve maps 0 to 0. [audio]
    bool process(AudioCore::EngineProcessData& data) noexcept override;
    // The curve as a new one's; the next run sets it from the knobs. [audio]
    void reset() noexcept override;

private:
    Dsp::DistortionShape shape;
};

} // namespace Tolvek::Components::Effect::Distortion
