/*
 * Answers a plug-in's host-context queries. getName copies the stored name into a String128.
 * createInstance builds a HostMessage or a HostAttributeList, hands over the requested interface
 * through queryInterface, and counts each object handed out.
 */
#include "tools/vsthost/host_application.h"

#include "tools/vsthost/host_message.h"
#include "tools/vsthost/utf16_text.h"

#include <new>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::VstHost
{

tresult PLUGIN_API HostApplication::getName(String128 name)
{
    // A null buffer is rejected before anything is copied.
    if (!name) return kInvalidArgument;
    toString128(hostName, name);
    return kResultOk;
}

namespace
{

// The plug-in calls from its own code: not even a failed allocation may escape.
template <class Interface, class Object>
FUnknown* make() noexcept
{
    try
    {
        return static_cast<Interface*>(new Object);
    }
    catch (...)
    {
        return nullptr;
    }
}

} // namespace

tresult PLUGIN_API HostApplication::createInstance(TUID cid, TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    FUnknown* instance = nullptr;
    if (FUnknownPrivate::iidEqual(cid, IMessage::iid))
        instance = make<IMessage, HostMessage>();
    else if (FUnknownPrivate::iidEqual(cid, IAttributeList::iid))
        instance = make<IAttributeList, HostAttributeList>();
    else
        return kResultFalse;
    if (!instance) return kOutOfMemory;
    // queryInterface adds the caller's reference and release drops the maker's first one, so a
    // success leaves the caller the only reference. If the interface is refused, the count falls
    // from 1 to 0 and the object deletes itself.
    const tresult result = instance->queryInterface(iid, obj);
    instance->release();
    if (result != kResultOk) return kResultFalse;
    // Counts only the objects actually handed out.
    ++created;
    return kResultOk;
}

} // namespace Vantle::VstHost
