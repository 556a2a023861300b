/*
 * Answers a plug-in's requests to its host. The host name is copied into a fixed UTF-16 buffer,
 * and message or attribute-list objects are built on request, each handed over through
 * queryInterface.
 */
#include "tools/host/host_application.h"

#include "tools/host/host_message.h"

#include <new>
#include <string_view>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::Host
{

tresult PLUGIN_API HostApplication::getName(String128 name)
{
    if (!name) return kInvalidArgument;
    const std::u16string_view text(kName);
    std::size_t i = 0;
    // At most 127 characters are copied, so the terminator at index i always fits in the
    // 128-element String128.
    for (; i < text.size() && i < 127; ++i)
        name[i] = static_cast<TChar>(text[i]);
    name[i] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance(TUID cid, TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    FUnknown* instance = nullptr;
    if (FUnknownPrivate::iidEqual(cid, IMessage::iid))
        instance = static_cast<IMessage*>(new (std::nothrow) HostMessage);
    else if (FUnknownPrivate::iidEqual(cid, IAttributeList::iid))
        instance = static_cast<IAttributeList*>(new (std::nothrow) HostAttributeList);
    else
        return kResultFalse;
    if (!instance) return kOutOfMemory;
    // queryInterface adds the caller's reference and release then drops the one from construction;
    // when the interface is unsupported, nothing holds the object any more.
    const tresult result = instance->queryInterface(iid, obj);
    instance->release();
    return result == kResultOk ? kResultOk : kResultFalse;
}

} // namespace Vantle::Host
