#include "tools/vsthost/host_message.h"

namespace Vantle::VstHost
{

void PLUGIN_API HostMessage::setMessageID(Steinberg::FIDString id)
{
    try
    {
        if (id)
            messageId = id;
        else
            messageId.reset();
    }
    catch (...)
    {
        // Out of memory: the message keeps no id, which every receiver ignores.
        messageId.reset();
    }
}

} // namespace Vantle::VstHost
