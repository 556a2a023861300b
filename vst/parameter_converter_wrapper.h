#pragma once

// A host parameter whose plain values and texts come from one of the
// catalogue's converters, so that the host, the editor and the engine read a
// value the same way. The converter is shared and outlives every wrapper; it
// is not owned and may be null (then the wrapper has no plain range and no
// texts). Values cross into the converter in single precision, as the engine
// sees them. [ui]

#include "parameter/converter.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace VstImpl
{

class ParameterConverterWrapper : public Steinberg::Vst::RangeParameter
{
public:
    using ParamValue = Steinberg::Vst::ParamValue;

    // The info is taken as given; the plain range is the converter's
    // toPlain(0) .. toPlain(1), which runs downwards for a falling converter.
    ParameterConverterWrapper(const Steinberg::Vst::ParameterInfo& info,
                              const Tolvek::Parameter::IConverter* converter);
    ~ParameterConverterWrapper() override;

    // Without a converter the string is left as it is.
    void toString(ParamValue valueNormalized, Steinberg::Vst::String128 string) const override;
    // Reads the number at the start of the text (a list takes its index, not
    // an entry's text). False, with the value untouched, for null, empty or
    // unreadable text; the result is kept within 0..1.
    bool fromString(const Steinberg::Vst::TChar* string,
                    ParamValue& valueNormalized) const override;
    // 0 without a converter.
    ParamValue toPlain(ParamValue valueNormalized) const override;
    // Not clamped, like the converter; 0 without a converter.
    ParamValue toNormalized(ParamValue plainValue) const override;

    const Tolvek::Parameter::IConverter* getConverter() const { return converter; }

    OBJ_METHODS(ParameterConverterWrapper, RangeParameter)

private:
    const Tolvek::Parameter::IConverter* converter;
};

} // namespace VstImpl
