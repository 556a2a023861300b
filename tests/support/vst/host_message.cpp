/*
 * A message holds its attribute list from construction until its destructor drops that reference;
 * the id is a copied string or absent.
 */
#include "tests/support/vst/host_message.h"

using namespace Steinberg;

namespace Vantle::Test
{

HostMessage::HostMessage()
    : attributes(new HostAttributeList)
{
}

HostMessage::~HostMessage()
{
    attributes->release();
}

FIDString PLUGIN_API HostMessage::getMessageID()
{
    return messageId ? messageId->c_str() : nullptr;
}

void PLUGIN_API HostMessage::setMessageID(FIDString id)
{
    // Null clears the id, so getMessageID answers null again.
    if (id)
        messageId = id;
    else
        messageId.reset();
}

} // namespace Vantle::Test
