/*
 * Sets up a note-expression type's info and its default text conversions. Texts are copied into
 * fixed 128-unit fields with a terminator. Numbers are formatted and parsed as ASCII through
 * to_chars and from_chars. A type with an associated parameter hands both conversions to that
 * parameter instead.
 */
#include "vst/note_expression_type.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace VstImpl
{

namespace
{

void copyText(String128 dest, const TChar* source)
{
    // A null source leaves dest as it was. In the constructors that is the zero-filled info, so
    // the field reads as empty.
    if (!source) return;
    constexpr int32 kLast = 127;
    int32 i = 0;
    // At most 127 units are copied so that the terminator fits: a 200-unit title keeps units
    // 0..126 and gets its terminator at index 127.
    for (; i < kLast && source[i]; ++i)
        dest[i] = source[i];
    dest[i] = 0;
}

// Numbers cross as ASCII: digits, sign, point and exponent need nothing more,
// and to_chars / from_chars ignore the host's locale.
void writeAscii(String128 dest, const char* first, const char* last)
{
    int32 i = 0;
    for (; first != last && i < 127; ++first, ++i)
        dest[i] = static_cast<TChar>(static_cast<unsigned char>(*first));
    dest[i] = 0;
}

bool readNumber(const TChar* text, double& out)
{
    char ascii[128];
    int32 length = 0;
    for (; text[length]; ++length)
    {
        // Text of 128 units or more, or text holding any unit above ASCII, is refused outright
        // rather than cut.
        if (length >= 127 || text[length] > 0x7F) return false;
        ascii[length] = static_cast<char>(text[length]);
    }
    const char* first = ascii;
    const char* last = ascii + length;
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
        --last;
    // from_chars accepts no leading plus, so a single one is stepped over. "+-5" keeps its plus
    // and then fails, and a lone "+" is left in place to fail too.
    if (last - first > 1 && *first == '+' && first[1] != '-') ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // The end != last test refuses trailing text such as "0.5x", and isfinite refuses the "inf"
    // and "nan" spellings that from_chars reads. Example: " +0.25 " trims to "0.25" and yields
    // 0.25.
    if (error != std::errc{} || end != last || first == last || !std::isfinite(value)) return false;
    out = value;
    return true;
}

} // namespace

NoteExpressionType::NoteExpressionType() = default;

NoteExpressionType::NoteExpressionType(const NoteExpressionTypeInfo& info)
    : info(info)
{
}

NoteExpressionType::NoteExpressionType(NoteExpressionTypeID typeId, const TChar* title,
                                       const TChar* shortTitle, const TChar* units, int32 unitId,
                                       NoteExpressionValue defaultValue,
                                       NoteExpressionValue minimum, NoteExpressionValue maximum,
                                       int32 stepCount, int32 flags, int32 precision)
    : precision(precision)
{
    info.typeId = typeId;
    copyText(info.title, title);
    copyText(info.shortTitle, shortTitle);
    copyText(info.units, units);
    info.unitId = unitId;
    info.valueDesc = {defaultValue, minimum, maximum, stepCount};
    info.flags = flags;
}

NoteExpressionType::NoteExpressionType(NoteExpressionTypeID typeId, const TChar* title,
                                       const TChar* shortTitle, const TChar* units, int32 unitId,
                                       Parameter* associatedParameter, int32 flags)
    : NoteExpressionType(typeId, title, shortTitle, units, unitId, 0.5, 0.0, 1.0, 0, flags)
{
    if (!associatedParameter) return;
    this->associatedParameter = associatedParameter;
    const ParameterInfo& parameterInfo = associatedParameter->getInfo();
    // The plain 0..1 range stays. Only the default and the step count come from the parameter,
    // replacing the 0.5 and 0 set by the delegated constructor.
    info.valueDesc.defaultValue = parameterInfo.defaultNormalizedValue;
    info.valueDesc.stepCount = parameterInfo.stepCount;
    info.associatedParameterId = parameterInfo.id;
    info.flags |= NoteExpressionTypeInfo::kAssociatedParameterIDValid;
}

NoteExpressionType::~NoteExpressionType() = default;

tresult NoteExpressionType::getStringByValue(NoteExpressionValue valueNormalized, String128 string)
{
    if (!string) return kInvalidArgument;
    if (associatedParameter)
    {
        associatedParameter->toString(valueNormalized, string);
        return kResultOk;
    }
    char text[64];
    // Decimals are clamped to 0..16; with the default of 4, the value 0.5 prints as "0.5000". A
    // value too long for the 64-char buffer makes to_chars fail, and the call then answers
    // kResultFalse.
    const int32 decimals = std::clamp(precision, int32(0), int32(16));
    const auto result = std::to_chars(text, text + std::size(text), valueNormalized,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) return kResultFalse;
    writeAscii(string, text, result.ptr);
    return kResultOk;
}

tresult NoteExpressionType::getValueByString(const TChar* string,
                                             NoteExpressionValue& valueNormalized)
{
    if (!string || !string[0]) return kResultFalse;
    if (associatedParameter)
    {
        ParamValue value = 0.0;
        if (!associatedParameter->fromString(string, value)) return kResultFalse;
        valueNormalized = value;
        return kResultOk;
    }
    double value = 0.0;
    if (!readNumber(string, value)) return kResultFalse;
    // The bounds are ordered first because std::clamp requires low <= high, so a type built with
    // its minimum above its maximum still clamps into its range.
    const double low = std::min(info.valueDesc.minimum, info.valueDesc.maximum);
    const double high = std::max(info.valueDesc.minimum, info.valueDesc.maximum);
    valueNormalized = std::clamp(value, low, high);
    return kResultOk;
}

} // namespace VstImpl
