#include "components/effect/distortion/processor.h"

#include "audiocore/component.h"
#include "components/effect/stereo_bus.h"

#include <cmath>

namespace Tolvek::Components::Effect::Distortion
{

namespace
{

// Constants copied into locals so the loop carries no aliasing doubt about
// the samples it writes; plain enough for the compiler to vectorise.
void shapeChannel(float* x, int numSamples, const Dsp::DistortionShape& shape) noexcept
{
    const float drive = shape.drive();
    const float s = shape.shape();
    const float mix = shape.mix();
    const float k = shape.k();
    for (int i = 0; i < numSamples; ++i)
    {
        const float u = x[i] * drive;
        x[i] = u / (s * std::fabs(u) + 1.f - s) * mix * k;
    }
}

} // namespace

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    if (!component || data.numOutputs < 1 || !data.outputs) return true;
    if (!(component->normalizedValue(kActive) > 0.f)) return true;
    auto& bus = data.outputs[0];
    if (isBusSilent(bus)) return true;

    shape_.setShape(std::sqrt(component->normalizedValue(kAmount)));
    shape_.setDrive(component->normalizedValue(kDrive) * 99.f + 1.f);
    for (int c = 0; c < 2; ++c)
        if (float* x = busChannel(bus, c)) shapeChannel(x, data.numSamples, shape_);
    return true;
}

} // namespace Tolvek::Components::Effect::Distortion
