#pragma once

// The host context handed to initialize: the host's name and the factory for the objects a
// plug-in may ask the host for (messages with their attribute lists). [ui]

#include "tools/host/host_object.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

namespace Vantle::Host
{

class HostApplication : public HostObject<Steinberg::Vst::IHostApplication>
{
public:
    static constexpr const char16_t* kName = u"vantle-render";

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    // IMessage and IAttributeList make a new object with one reference for the caller; any
    // other class answers kResultFalse and null.
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid,
                                                 void** obj) override;
};

} // namespace Vantle::Host
