/*
 * Gives Dependent atomic reference counting and interface lookup for FUnknown and IDependent, and
 * forwards each update to the stored callback.
 */
#include "editor/dependent.h"

namespace Steinberg
{

tresult PLUGIN_API Dependent::queryInterface(const TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, IDependent::iid))
    {
        addRef();
        *obj = static_cast<IDependent*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API Dependent::addRef()
{
    return static_cast<uint32>(refCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

uint32 PLUGIN_API Dependent::release()
{
    // acq_rel makes the writes of all earlier holders visible to the thread that deletes.
    const int32 count = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
    {
        delete this;
        return 0;
    }
    return static_cast<uint32>(count);
}

void PLUGIN_API Dependent::update(FUnknown* changedUnknown, int32 message)
{
    // With no callback set, updates are dropped.
    if (callback) callback(changedUnknown, message);
}

} // namespace Steinberg
