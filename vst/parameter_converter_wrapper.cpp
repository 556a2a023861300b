/*
 * Adapts one catalogue converter to the host's RangeParameter. Each conversion narrows the value
 * to float, calls the converter and widens the result again. Each method has a neutral answer when
 * the converter is null. fromString chains toUtf8, the converter's parser and toNormalized, and
 * turns any exception into a plain false.
 */
#include "vst/parameter_converter_wrapper.h"

#include "vst/string128.h"

#include <cmath>

namespace VstImpl
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// A free function because the base class is built before the converter member is set; a null
// converter makes both range ends 0.
ParamValue plainBound(const Tolvek::Parameter::IConverter* converter, float normalized)
{
    return converter ? static_cast<ParamValue>(converter->toPlain(normalized)) : 0.0;
}

} // namespace

ParameterConverterWrapper::ParameterConverterWrapper(const ParameterInfo& info,
                                                     const Tolvek::Parameter::IConverter* converter)
    : RangeParameter(info, plainBound(converter, 0.f), plainBound(converter, 1.f))
    , converter(converter)
{
}

ParameterConverterWrapper::~ParameterConverterWrapper() = default;

ParamValue ParameterConverterWrapper::toPlain(ParamValue valueNormalized) const
{
    if (!converter) return 0.0;
    return converter->toPlain(static_cast<float>(valueNormalized));
}

ParamValue ParameterConverterWrapper::toNormalized(ParamValue plainValue) const
{
    if (!converter) return 0.0;
    return converter->toNormalized(static_cast<float>(plainValue));
}

// Reached from the host's getParamStringByValue: a failed allocation leaves
// an empty text rather than leaving through the host call.
void ParameterConverterWrapper::toString(ParamValue valueNormalized, String128 string) const
{
    if (!converter || !string) return;
    try
    {
        // Goes through the virtual toPlain, so the text shows the same plain value the host gets
        // from this parameter.
        const auto plain = static_cast<float>(toPlain(valueNormalized));
        copyToString128(converter->toString(plain), string);
    }
    catch (...)
    {
        // Clearing the first character is enough for the host to read an empty text.
        string[0] = 0;
    }
}

bool ParameterConverterWrapper::fromString(const TChar* string, ParamValue& valueNormalized) const
{
    if (!string || !converter) return false;
    try
    {
        const std::string text = toUtf8(string);
        if (text.empty()) return false;
        const std::optional<float> plain = converter->fromString(text);
        if (!plain) return false;
        const ParamValue normalized = toNormalized(*plain);
        // A NaN would pass the clamp below unchanged, since both comparisons are false, so it is
        // refused here.
        if (std::isnan(normalized)) return false;
        // A typed value beyond the range selects its end; the host must never
        // see a normalized value outside 0..1.
        valueNormalized = normalized < 0.0 ? 0.0 : normalized > 1.0 ? 1.0 : normalized;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace VstImpl
