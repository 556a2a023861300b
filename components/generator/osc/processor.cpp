#include "components/generator/osc/processor.h"

#include "dsp/generator/wavetable/factory.h"

#include <utility>

namespace Tolvek::Components::Generator::Osc
{

using Dsp::Generator::Wavetable::Factory;

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    AudioCore::Processor::bind(std::move(binding));
    fineTables = false;
}

void Processor::setSampleRate(float rate)
{
    auto fresh = Factory<float>::instance().acquire(rate * 0.5f);
    AudioCore::Processor::setSampleRate(rate);
    tables_ = std::move(fresh);
    const auto* any = tables_ ? tables_->shape(0) : nullptr;
    fineTables = any && any->size() == 8192;
    // The shape keeps its index across the change; its table now comes from the new set.
    table = tables_ && shapeIndex_ >= 0 ? tables_->shape(shapeIndex_) : nullptr;
}

bool Processor::selectShape(int32_t shapeIndex) noexcept
{
    shapeIndex_ = shapeIndex;
    table = tables_ ? tables_->shape(shapeIndex) : nullptr;
    return table != nullptr;
}

} // namespace Tolvek::Components::Generator::Osc
