#pragma once

// A note-expression type whose texts come from one of the catalogue's
// converters: range 0..1 with default 0.5, no unit (-1), no associated
// parameter. The converter is shared and not owned; it may be null (then no
// text converts either way). [ui]

#include "vst/note_expression_type.h"

#include "parameter/converter.h"

namespace VstImpl
{

class NoteExpressionConverterWrapper : public NoteExpressionType
{
public:
    // Texts are copied when given and cut to 127 units.
    NoteExpressionConverterWrapper(NoteExpressionTypeID typeId, const TChar* title,
                                   const TChar* shortTitle, const TChar* units,
                                   const Tolvek::Parameter::IConverter* converter,
                                   Steinberg::int32 flags);
    ~NoteExpressionConverterWrapper() override;

    // The converter's text of toPlain(value); kResultFalse and the string
    // untouched without a converter, kInvalidArgument for a null string.
    Steinberg::tresult getStringByValue(NoteExpressionValue valueNormalized,
                                        Steinberg::Vst::String128 string) override;
    // The number at the start of the text through the converter, kept within
    // 0..1. kResultFalse with the value untouched for null, empty or
    // unreadable text, or without a converter.
    Steinberg::tresult getValueByString(const TChar* string,
                                        NoteExpressionValue& valueNormalized) override;

    OBJ_METHODS(NoteExpressionConverterWrapper, NoteExpressionType)

private:
    const Tolvek::Parameter::IConverter* converter;
};

} // namespace VstImpl
