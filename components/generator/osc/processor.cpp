/*
 * Keeps a shared reference to the table set for the voice rate and a pointer to the chosen shape.
 * setSampleRate re-resolves the current shape index from the new set, and reset drops the shape
 * but keeps the set.
 */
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
    // The set is acquired before any member changes, so a bad_alloc leaves the processor as it
    // was.
    auto fresh = Factory<float>::instance().acquire(rate * 0.5f);
    AudioCore::Processor::setSampleRate(rate);
    tables = std::move(fresh);
    const auto* any = tables ? tables->shape(0) : nullptr;
    // Shape 0's entry count decides the resolution; with no set or no shape, it is false.
    fineTables = any && any->size() == 8192;
    // The shape keeps its index across the change; its table now comes from the new set.
    table = tables && currentShape >= 0 ? tables->shape(currentShape) : nullptr;
}

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    currentShape = -1;
    table = nullptr;
}

bool Processor::selectShape(int32_t shapeIndex) noexcept
{
    currentShape = shapeIndex;
    table = tables ? tables->shape(shapeIndex) : nullptr;
    return table != nullptr;
}

} // namespace Tolvek::Components::Generator::Osc
