#pragma once

// One note-expression type as the edit controller reports it to the host
// (INoteExpressionController): its info and the conversion between the
// normalized value and its text. Subclasses override the two text
// conversions to put a value converter behind them. Reference counted
// (FObject); a NoteExpressionTypeContainer owns the types it holds. [ui]

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"
#include "public.sdk/source/vst/vstparameters.h"

namespace VstImpl
{

class NoteExpressionType : public Steinberg::FObject
{
public:
    using TChar = Steinberg::Vst::TChar;
    using NoteExpressionTypeID = Steinberg::Vst::NoteExpressionTypeID;
    using NoteExpressionTypeInfo = Steinberg::Vst::NoteExpressionTypeInfo;
    using NoteExpressionValue = Steinberg::Vst::NoteExpressionValue;

    // An all-zero info.
    NoteExpressionType();
    explicit NoteExpressionType(const NoteExpressionTypeInfo& info);
    // Texts are copied when given (null leaves them empty) and cut to fit
    // their 128-unit fields with the terminator. No associated parameter.
    NoteExpressionType(NoteExpressionTypeID typeId, const TChar* title, const TChar* shortTitle,
                       const TChar* units, Steinberg::int32 unitId,
                       NoteExpressionValue defaultValue, NoteExpressionValue minimum,
                       NoteExpressionValue maximum, Steinberg::int32 stepCount,
                       Steinberg::int32 flags = 0, Steinberg::int32 precision = 4);
    // Range 0..1 with the parameter's default and step count; the parameter
    // (one reference held) supplies the texts, and its id is reported with
    // kAssociatedParameterIDValid added to flags. A null parameter gives a
    // plain 0..1 type with default 0.5.
    NoteExpressionType(NoteExpressionTypeID typeId, const TChar* title, const TChar* shortTitle,
                       const TChar* units, Steinberg::int32 unitId,
                       Steinberg::Vst::Parameter* associatedParameter, Steinberg::int32 flags = 0);
    ~NoteExpressionType() override;

    const NoteExpressionTypeInfo& getInfo() const { return info; }
    NoteExpressionTypeInfo& getInfo() { return info; }
    NoteExpressionTypeID getTypeId() const { return info.typeId; }
    Steinberg::Vst::Parameter* getAssociatedParameter() const { return associatedParameter; }

    // Decimals of the default text.
    Steinberg::int32 getPrecision() const { return precision; }
    void setPrecision(Steinberg::int32 value) { precision = value; }

    // Default: the associated parameter's text, otherwise the normalized value
    // with getPrecision() decimals. kInvalidArgument for a null string.
    virtual Steinberg::tresult getStringByValue(NoteExpressionValue valueNormalized,
                                                Steinberg::Vst::String128 string);
    // Default: the associated parameter's reading, otherwise a decimal number
    // taken as the normalized value and kept within minimum..maximum.
    // kResultFalse with the value untouched for null, empty or unreadable text.
    virtual Steinberg::tresult getValueByString(const TChar* string,
                                                NoteExpressionValue& valueNormalized);

    OBJ_METHODS(NoteExpressionType, FObject)

protected:
    NoteExpressionTypeInfo info{};
    Steinberg::IPtr<Steinberg::Vst::Parameter> associatedParameter;
    Steinberg::int32 precision = 4;
};

} // namespace VstImpl
