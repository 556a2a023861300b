#pragma once

// The note-expression types an edit controller offers, in the order they were
// added (the host's index order), found by index or by type id. Owns one
// reference to each type. [ui]

#include "vst/note_expression_type.h"

#include <vector>

namespace VstImpl
{

class NoteExpressionTypeContainer
{
public:
    using NoteExpressionTypeID = Steinberg::Vst::NoteExpressionTypeID;

    NoteExpressionTypeContainer() = default;
    NoteExpressionTypeContainer(const NoteExpressionTypeContainer&) = delete;
    NoteExpressionTypeContainer& operator=(const NoteExpressionTypeContainer&) = delete;

    // Takes over the caller's reference in every case: a type is refused
    // (false, and released) when null or when its id is already held, because
    // the host addresses types by id. May throw on allocation (the type is
    // released first).
    bool addNoteExpressionType(NoteExpressionType* type);
    bool removeNoteExpressionType(NoteExpressionTypeID typeId);
    void removeAll();

    // Null when no type has the id / the index is out of range.
    NoteExpressionType* getNoteExpressionType(NoteExpressionTypeID typeId) const;
    NoteExpressionType* getNoteExpressionTypeAt(Steinberg::int32 index) const;
    Steinberg::int32 getNoteExpressionCount() const;

    // The INoteExpressionController answers, bus and channel left to the
    // caller. kInvalidArgument for an index outside 0..count-1; kResultFalse
    // for a type id that no type has.
    Steinberg::tresult getNoteExpressionInfo(Steinberg::int32 index,
                                             Steinberg::Vst::NoteExpressionTypeInfo& info) const;
    Steinberg::tresult
    getNoteExpressionStringByValue(NoteExpressionTypeID typeId,
                                   Steinberg::Vst::NoteExpressionValue valueNormalized,
                                   Steinberg::Vst::String128 string) const;
    Steinberg::tresult
    getNoteExpressionValueByString(NoteExpressionTypeID typeId, const Steinberg::Vst::TChar* string,
                                   Steinberg::Vst::NoteExpressionValue& valueNormalized) const;

private:
    std::vector<Steinberg::IPtr<NoteExpressionType>> types;
};

} // namespace VstImpl
