#pragma once

// Reference counting for the objects a host hands to a plug-in. The count starts at 1, owned
// by whoever made the object; the object deletes itself when the count reaches 0, so a
// plug-in that keeps a reference past the maker's release keeps the object alive. An object
// on the stack keeps its own first reference and so is never deleted by a plug-in that
// balances its addRef/release; refCount() shows whether it did. [any thread]

#include "pluginterfaces/base/funknown.h"

#include <atomic>

namespace Vantle::VstHost
{

template <class Interface>
class HostObject : public Interface
{
public:
    HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;
    virtual ~HostObject() = default;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (!obj) return Steinberg::kInvalidArgument;
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Interface::iid))
        {
            addRef();
            *obj = static_cast<Interface*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return ++refs; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const Steinberg::uint32 count = --refs;
        if (count == 0) delete this;
        return count;
    }

    Steinberg::uint32 refCount() const { return refs.load(); }

private:
    std::atomic<Steinberg::uint32> refs{1};
};

} // namespace Vantle::VstHost
