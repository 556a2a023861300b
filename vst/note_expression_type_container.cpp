/*
 * Keeps note-expression types in insertion order, each held by one IPtr reference, and keeps type
 * ids unique by refusing duplicates on add. Lookups by id search linearly, while lookups by index
 * follow the vector. The host-facing queries forward to the found type's virtual text conversions,
 * so a subclass's overrides take effect.
 */
#include "vst/note_expression_type_container.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace VstImpl
{

bool NoteExpressionTypeContainer::addNoteExpressionType(NoteExpressionType* type)
{
    // Adopted without a new reference: it is released when refused or removed.
    IPtr<NoteExpressionType> held(type, false);
    // A refused type loses the reference it was handed when held goes out of scope. After a false
    // result, the caller must not use the pointer unless it kept a reference of its own.
    if (!held || getNoteExpressionType(held->getTypeId())) return false;
    types.push_back(std::move(held));
    return true;
}

bool NoteExpressionTypeContainer::removeNoteExpressionType(NoteExpressionTypeID typeId)
{
    const auto found =
        std::find_if(types.begin(), types.end(),
                     [typeId](const auto& type) { return type->getTypeId() == typeId; });
    if (found == types.end()) return false;
    // Erasing drops the container's reference and shifts every later type down one index.
    types.erase(found);
    return true;
}

void NoteExpressionTypeContainer::removeAll()
{
    types.clear();
}

NoteExpressionType*
NoteExpressionTypeContainer::getNoteExpressionType(NoteExpressionTypeID typeId) const
{
    for (const auto& type : types)
        if (type->getTypeId() == typeId) return type;
    return nullptr;
}

NoteExpressionType* NoteExpressionTypeContainer::getNoteExpressionTypeAt(int32 index) const
{
    if (index < 0 || index >= getNoteExpressionCount()) return nullptr;
    return types[static_cast<size_t>(index)];
}

int32 NoteExpressionTypeContainer::getNoteExpressionCount() const
{
    return static_cast<int32>(types.size());
}

tresult NoteExpressionTypeContainer::getNoteExpressionInfo(int32 index,
                                                           NoteExpressionTypeInfo& info) const
{
    const NoteExpressionType* type = getNoteExpressionTypeAt(index);
    if (!type) return kInvalidArgument;
    info = type->getInfo();
    return kResultOk;
}

tresult NoteExpressionTypeContainer::getNoteExpressionStringByValue(
    NoteExpressionTypeID typeId, NoteExpressionValue valueNormalized, String128 string) const
{
    NoteExpressionType* type = getNoteExpressionType(typeId);
    return type ? type->getStringByValue(valueNormalized, string) : kResultFalse;
}

tresult NoteExpressionTypeContainer::getNoteExpressionValueByString(
    NoteExpressionTypeID typeId, const TChar* string, NoteExpressionValue& valueNormalized) const
{
    NoteExpressionType* type = getNoteExpressionType(typeId);
    return type ? type->getValueByString(string, valueNormalized) : kResultFalse;
}

} // namespace VstImpl
