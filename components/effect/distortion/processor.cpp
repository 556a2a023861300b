/*
 * Applies the distortion in place to channels 0 and 1 of output bus 0, but only when the effect is
 * on and the bus is not flagged silent; the curve is set from Amount and Drive at every run.
 */
#include "components/effect/distortion/processor.h"

#include "audiocore/component.h"
#include "components/effect/stereo_bus.h"

#include <cmath>

namespace Tolvek::Components::Effect::Distortion
{

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    shape = Dsp::DistortionShape{};
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    if (!component || data.numOutputs < 1 || !data.outputs) return true;
    if (!(component->normalizedValue(kActive) > 0.f)) return true;
    auto& bus = data.outputs[0];
    if (isBusSilent(bus)) return true;

    // The knobs are read normalized. Amount 0.25 gives shape 0.5, and Drive 0.5 gives drive 0.5 *
    // 99 + 1 = 50.5.
    shape.setShape(std::sqrt(component->normalizedValue(kAmount)));
    shape.setDrive(component->normalizedValue(kDrive) * 99.f + 1.f);
    for (int c = 0; c < 2; ++c)
        if (float* x = busChannel(bus, c)) shape.process(x, data.numSamples);
    return true;
}

} // namespace Tolvek::Components::Effect::Distortion
