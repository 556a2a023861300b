#pragma once

// A message between connection points as a host creates it: an id and an attribute list
// that the message owns. [ui]

#include "tools/vsthost/host_attribute_list.h"
#include "tools/vsthost/host_object.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <optional>
#include <string>

namespace Vantle::VstHost
{

class HostMessage : public HostObject<Steinberg::Vst::IMessage>
{
public:
    // Null until an id is set.
    Steinberg::FIDString PLUGIN_API getMessageID() override
    {
        return messageId ? messageId->c_str() : nullptr;
    }
    void PLUGIN_API setMessageID(Steinberg::FIDString id) override;
    // Owned by the message; no reference is added (the VST3 convention).
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

private:
    std::optional<std::string> messageId;
    Steinberg::IPtr<HostAttributeList> attributes = Steinberg::owned(new HostAttributeList);
};

} // namespace Vantle::VstHost
