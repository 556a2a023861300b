#pragma once

// The host context handed to initialize: the host's name and the factory for the objects a
// plug-in may ask the host for (messages with their attribute lists). [ui]

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <string>
#include <string_view>

namespace Vantle::VstHost
{

class HostApplication : public HostObject<Steinberg::Vst::IHostApplication>
{
public:
    explicit HostApplication(std::u16string_view name)
        : hostName(name)
    {
    }

    // The name given at construction, cut to fit a String128.
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    // IMessage and IAttributeList make a new object with one reference for the caller; any
    // other class answers kResultFalse and null, a failed allocation kOutOfMemory.
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid,
                                                 void** obj) override;

    // How many objects createInstance handed out.
    int createdObjects() const { return created; }

private:
    std::u16string hostName;
    int created = 0;
};

} // namespace Vantle::VstHost
