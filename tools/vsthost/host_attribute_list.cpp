/*
 * Keeps attribute values in a map from key string to a variant of integer, float, UTF-16 string or
 * bytes. Every setter goes through store, which turns an allocation failure into kOutOfMemory and
 * logs the key in order. Every getter goes through find, which matches the stored kind as well as
 * the key.
 */
#include "tools/vsthost/host_attribute_list.h"

#include "tools/vsthost/utf16_text.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::VstHost
{

template <class T>
const T* HostAttributeList::find(AttrID id) const
{
    // A null key is never found.
    if (!id) return nullptr;
    const auto found = values.find(id);
    // get_if yields null when the stored kind differs, so after setInt a getFloat on the same key
    // answers kResultFalse.
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

template <class T>
tresult HostAttributeList::get(AttrID id, T& value) const
{
    const auto* found = find<T>(id);
    if (!found) return kResultFalse;
    value = *found;
    return kResultOk;
}

// The plug-in calls from its own code: nothing may escape, not even a failed allocation, so
// the value is made inside the guard.
template <class Make>
tresult HostAttributeList::store(AttrID id, Make make)
{
    if (!id) return kInvalidArgument;
    try
    {
        // Replaces an earlier value under the key, whatever its kind. The key is logged only after
        // the value is in place.
        values[id] = make();
        order.emplace_back(id);
        return kResultOk;
    }
    catch (...)
    {
        return kOutOfMemory;
    }
}

tresult PLUGIN_API HostAttributeList::setInt(AttrID id, int64 value)
{
    // The lambda returns int64, so the variant takes its integer alternative.
    return store(id, [value] { return value; });
}

tresult PLUGIN_API HostAttributeList::getInt(AttrID id, int64& value)
{
    return get(id, value);
}

tresult PLUGIN_API HostAttributeList::setFloat(AttrID id, double value)
{
    // Returning a double selects the floating alternative.
    return store(id, [value] { return value; });
}

tresult PLUGIN_API HostAttributeList::getFloat(AttrID id, double& value)
{
    return get(id, value);
}

tresult PLUGIN_API HostAttributeList::setString(AttrID id, const TChar* string)
{
    if (!string) return kInvalidArgument;
    // The conversion runs inside store's guard, so its allocation cannot escape.
    return store(id, [string] { return toU16String(string); });
}

tresult PLUGIN_API HostAttributeList::getString(AttrID id, TChar* string, uint32 sizeInBytes)
{
    // Capacity is counted in characters and an odd byte is dropped, so a sizeInBytes of 1 gives 0
    // and is rejected.
    const std::size_t capacity = sizeInBytes / sizeof(TChar);
    if (!string || capacity == 0) return kInvalidArgument;
    const auto* found = find<std::u16string>(id);
    if (!found) return kResultFalse;
    // Example: with room for 5 characters and "hello world" stored, 4 characters are copied and
    // the fifth slot gets the terminator.
    const std::size_t count = std::min(found->size(), capacity - 1);
    std::memcpy(string, found->data(), count * sizeof(TChar));
    string[count] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    // A null pointer with size 0 stores an empty byte list.
    if (!data && sizeInBytes > 0) return kInvalidArgument;
    const auto* bytes = static_cast<const char*>(data);
    return store(id, [=] { return std::vector<char>(bytes, bytes + sizeInBytes); });
}

tresult PLUGIN_API HostAttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    const auto* found = find<std::vector<char>>(id);
    if (!found) return kResultFalse;
    // Points into the stored vector rather than into a copy.
    data = found->data();
    sizeInBytes = static_cast<uint32>(found->size());
    return kResultOk;
}

} // namespace Vantle::VstHost
