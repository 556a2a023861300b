#pragma once

// How a live parameter converts between its normalized and plain values.
// The adapter refers to one of the catalogue's process-wide converters,
// which outlive every engine, and never owns it. All calls are numeric and
// run on the audio thread.

#include "parameter/converter.h"

namespace Tolvek::AudioCore
{

class IParameterConverter
{
public:
    virtual float toPlain(float normalized) const noexcept = 0;
    virtual float toNormalized(float plain) const noexcept = 0;
    virtual float addModulation(float plain, float modulation) const noexcept = 0;
    // No steps and no rounding: see Parameter::IConverter::isContinuous.
    virtual bool isContinuous() const noexcept = 0;
    virtual ~IParameterConverter() = default;
};

template <typename Converter>
class ParameterConverter final : public IParameterConverter
{
public:
    explicit ParameterConverter(const Converter* catalogueConverter) noexcept
        : converter(catalogueConverter)
    {
    }

    float toPlain(float normalized) const noexcept override
    {
        return converter->toPlain(normalized);
    }
    float toNormalized(float plain) const noexcept override
    {
        return converter->toNormalized(plain);
    }
    float addModulation(float plain, float modulation) const noexcept override
    {
        return converter->addModulation(plain, modulation);
    }
    bool isContinuous() const noexcept override { return converter->isContinuous(); }

    const Converter* get() const noexcept { return converter; }

private:
    const Converter* converter;
};

} // namespace Tolvek::AudioCore
