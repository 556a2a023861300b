#pragma once

// The host context handed to initialize: its name and the factory for the
// host objects a plug-in may ask for (messages and attribute lists).

#include "tests/support/vst/host_object.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

namespace Vantle::Test
{

class HostApplication : public HostObject<Steinberg::Vst::IHostApplication>
{
public:
    static constexpr const char16_t* kName = u"Vantle Test Host";

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    // IMessage and IAttributeList class ids create a new object with one
    // reference for the caller; any other class: kResultFalse and null.
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid,
                                                 void** obj) override;

    int createdObjects() const { return created; }

private:
    int created = 0;
};

} // namespace Vantle::Test
