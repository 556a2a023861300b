/*
 * Adapts a shared value converter to the note-expression text calls. A normalized value goes
 * through toPlain and then toString; text goes through fromString and then toNormalized. Any
 * exception becomes kOutOfMemory, so nothing escapes into the host's call.
 */
#include "vst/note_expression_converter_wrapper.h"

#include "vst/string128.h"

#include <cmath>

namespace VstImpl
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Passed as the unit id, so the type belongs to no unit.
constexpr int32 kNoUnit = -1;
} // namespace

NoteExpressionConverterWrapper::NoteExpressionConverterWrapper(
    NoteExpressionTypeID typeId, const TChar* title, const TChar* shortTitle, const TChar* units,
    const Tolvek::Parameter::IConverter* converter, int32 flags)
    : NoteExpressionType(typeId, title, shortTitle, units, kNoUnit, 0.5, 0.0, 1.0, 0, flags)
    , converter(converter)
{
}

NoteExpressionConverterWrapper::~NoteExpressionConverterWrapper() = default;

// Host calls end here: a failed allocation answers a result code instead of
// leaving through the host's call.
tresult NoteExpressionConverterWrapper::getStringByValue(NoteExpressionValue valueNormalized,
                                                         String128 string)
{
    // The converter is checked before the string, so a null converter answers kResultFalse even
    // when the string is null too.
    if (!converter) return kResultFalse;
    if (!string) return kInvalidArgument;
    try
    {
        // The double normalized value is narrowed to float, the type the converter works in.
        const float plain = converter->toPlain(static_cast<float>(valueNormalized));
        copyToString128(converter->toString(plain), string);
        return kResultOk;
    }
    catch (...)
    {
        // Any exception from the converter ends here as well, not only a failed allocation.
        return kOutOfMemory;
    }
}

tresult NoteExpressionConverterWrapper::getValueByString(const TChar* string,
                                                         NoteExpressionValue& valueNormalized)
{
    if (!string || !converter) return kResultFalse;
    try
    {
        const std::string text = toUtf8(string);
        if (text.empty()) return kResultFalse;
        const std::optional<float> plain = converter->fromString(text);
        if (!plain) return kResultFalse;
        const auto normalized = static_cast<NoteExpressionValue>(converter->toNormalized(*plain));
        // A NaN would pass through the clamp below unchanged, because both comparisons against it
        // are false.
        if (std::isnan(normalized)) return kResultFalse;
        // Hosts send the answer back in note events, which carry 0..1 only.
        const NoteExpressionValue low = info.valueDesc.minimum;
        const NoteExpressionValue high = info.valueDesc.maximum;
        // Example: with the 0..1 range set by the constructor, 1.3 becomes 1 and -0.2 becomes 0.
        valueNormalized = normalized < low ? low : normalized > high ? high : normalized;
        return kResultOk;
    }
    catch (...)
    {
        return kOutOfMemory;
    }
}

} // namespace VstImpl
