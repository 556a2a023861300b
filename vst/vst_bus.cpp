/*
 * Builds the description of a bus that the host queries. The base keeps the name both as UTF-8 and
 * as a finished 128-unit field. getInfo copies that field together with the base's fields, and
 * asks the subclass for the media type and channel count.
 */
#include "vst/vst_bus.h"

#include "vst/platform_helpers.h"
#include "vst/string128.h"

#include <algorithm>
#include <bit>
#include <iterator>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace VstImpl
{

VstBus::VstBus(std::u16string_view busName, BusType type, BusDirection busDirection)
    : name(PluginBase::utf16ToUtf8(busName))
    , busType(type)
    , direction(busDirection)
{
    // Converting once here lets getInfo copy a finished field without allocating.
    copyToString128(name, hostName);
}

tresult VstBus::getInfo(BusInfo& info) const noexcept
{
    info.mediaType = mediaType();
    info.direction = direction;
    info.channelCount = channelCount();
    // The whole array is copied, terminator included, because both fields are String128.
    std::copy(std::begin(hostName), std::end(hostName), std::begin(info.name));
    info.busType = busType;
    info.flags = flags;
    return kResultOk;
}

VstAudioBus::VstAudioBus(std::u16string_view busName, SpeakerArrangement speakers, BusType type,
                         BusDirection busDirection)
    : VstBus(busName, type, busDirection)
    , arrangement(speakers)
{
}

int32_t VstAudioBus::channelCount() const noexcept
{
    // Each set bit of the arrangement is one speaker; stereo, with the left and right bits set,
    // counts 2.
    return std::popcount(static_cast<uint64>(arrangement));
}

VstEventBus::VstEventBus(std::u16string_view busName, int32_t numChannels, BusType type,
                         BusDirection busDirection)
    : VstBus(busName, type, busDirection)
    , channels(numChannels)
{
}

} // namespace VstImpl
