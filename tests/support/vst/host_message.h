#pragma once

// A message between connection points, as a host's IHostApplication creates
// it: an id and an attribute list that the message owns.

#include "tests/support/vst/host_attribute_list.h"
#include "tests/support/vst/host_object.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <optional>
#include <string>

namespace Vantle::Test
{

class HostMessage : public HostObject<Steinberg::Vst::IMessage>
{
public:
    HostMessage();
    ~HostMessage() override;

    // Null until an id is set.
    Steinberg::FIDString PLUGIN_API getMessageID() override;
    void PLUGIN_API setMessageID(Steinberg::FIDString id) override;
    // Owned by the message; no reference is added (the VST3 convention).
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

private:
    std::optional<std::string> messageId;
    HostAttributeList* attributes;
};

} // namespace Vantle::Test
